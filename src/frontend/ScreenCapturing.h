#pragma once
// Space saves a screenshot, "SomeLevel.png", at twice the screen's resolution; each new shot
// overwrites the last.
#include "platform/core/Component.h"

namespace pa {

class ScreenCapturing : public Component {
 public:
  static constexpr const char* kFile = "SomeLevel.png";
  static constexpr int kSuperSize = 2;
  void update() override;
};

}  // namespace pa
