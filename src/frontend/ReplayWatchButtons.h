#pragma once
// The buttons a watched replay shows along the bottom of the match (touch and mouse): five
// seconds back, hold, the three speeds, five seconds on, on to the next goal and leave, each
// doing what its key does.
#include "platform/core/Component.h"

namespace pa {

class ReplayWatchButtons : public Component {
 public:
  void awake() override;
  void Hold();
  void Speed1();
  void Speed2();
  void Speed4();
  void NextGoal();
  void Back();
  void Forward();
  void Leave();
};

}  // namespace pa
