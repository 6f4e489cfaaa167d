#pragma once
// A spinner: turns its object about the world's right axis, 50 degrees a second.
#include "platform/core/Component.h"

namespace pa {

class OBRACAJILKE1 : public Component {
 public:
  OBRACAJILKE1() { markPictureOnly(); }
  static constexpr float kDegreesPerSecond = 50.0f;
  void update() override;
};

}  // namespace pa
