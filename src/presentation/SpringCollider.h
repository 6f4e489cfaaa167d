#pragma once
// A springy surface: a ball that touches it is kicked back along the surface's backward axis
// with a fixed impulse, however fast it came.
#include "platform/core/Component.h"

namespace pa {

class SpringCollider : public Component {
 public:
  static constexpr float kKick = 25.0f;  // impulse along -forward, mass x units per second
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace pa
