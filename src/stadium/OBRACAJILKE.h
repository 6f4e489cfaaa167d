#pragma once
// A spinner: turns its object about the world's vertical axis, 50 degrees a second.
#include "platform/core/Component.h"

namespace pa {

class OBRACAJILKE : public Component {
 public:
  OBRACAJILKE() { markPictureOnly(); }
  static constexpr float kDegreesPerSecond = 50.0f;
  void update() override;
};

}  // namespace pa
