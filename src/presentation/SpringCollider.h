#pragma once
// A springy surface: a ball that touches it is kicked back along the surface's backward axis
// with a fixed impulse, however fast it came. A contact can be reported before the solver has
// stopped the ball, which would swallow the kick, so the kick waits (a few physics steps at
// most) until the ball no longer moves into the surface.
#include "platform/core/Component.h"

namespace pa {

class Rigidbody;

class SpringCollider : public Component {
 public:
  static constexpr float kKick = 25.0f;  // impulse along -forward, mass x units per second
  static constexpr int kMostSteps = 4;   // steps a kick waits for the ball to stop coming in

  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Rigidbody* pending_ = nullptr;
  int waited_ = 0;
};

}  // namespace pa
