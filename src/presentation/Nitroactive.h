#pragma once
// The turbo flash: when the watched turbo effect shows, `itself` flashes for 3 s, once per
// showing, even if the turbo ends sooner. Only the picture changes: a run without pictures
// leaves it out.
#include "platform/core/Component.h"

namespace pa {

class Nitroactive : public Component {
 public:
  static constexpr float kFlashSeconds = 3.0f;

  GameObject* nitroactive = nullptr;
  GameObject* itself = nullptr;
  float wstrzymacz = 0.0f;  // frames for which `nitroactive` has been shown

  Nitroactive() { markPictureOnly(); }

  void start() override;
  void update() override;

 private:
  // Every frame of a showing starts one; only the first frame's shows the flash.
  Steps flash();
};

}  // namespace pa
