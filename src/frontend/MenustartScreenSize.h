#pragma once
// Asks for the cabinet's screen, 1280 x 720 full screen, when the title is created; the window
// keeps a person's own choice from OPTIONS over it.
#include "platform/core/Component.h"

namespace pa {

class Menustart : public Component {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  void awake() override;
};

}  // namespace pa
