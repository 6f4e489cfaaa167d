#pragma once
// Space saves a screenshot, "SomeLevel.png", at twice the screen's resolution; each new shot
// overwrites the last. While Space is bound to a game action (OPTIONS), it does that instead.
#include "platform/core/Component.h"

namespace pa {

class ScreenCapturing : public Component {
 public:
  static constexpr const char* kFile = "SomeLevel.png";
  static constexpr int kSuperSize = 2;
  static constexpr const char* kKey = "space";
  void update() override;
};

}  // namespace pa
