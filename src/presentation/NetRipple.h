#pragma once
// A goal net that gives when the ball hits it: the drawn net (`cloth`, a child of the net's
// collider object) swings out along `push` and settles again, further for a harder hit.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class NetRipple : public Component {
 public:
  static constexpr float kGivePerSpeed = 0.025f;  // units of swing per unit/s of the hit
  static constexpr float kMaxGive = 0.45f;
  static constexpr float kSwingHz = 2.5f;
  static constexpr float kSettleSeconds = 0.35f;  // the swing's e-folding time

  GameObject* cloth = nullptr;
  vec3 push{0.0f, 0.0f, 1.0f};  // local direction the net gives in, away from the pitch
  float give = 0.0f;            // this swing's size
  float sinceHit = 0.0f;

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  vec3 rest_{0.0f};
};

}  // namespace pa
