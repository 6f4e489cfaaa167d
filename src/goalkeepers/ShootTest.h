#pragma once
// The practice rig: a kicker on the rig's spot shoots at a keeper again and again, each shot
// a little off line when `random` is set, so the keeper's dives can be watched and tuned.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class GoalKeeper;

class ShootTest : public Component {
 public:
  // Speed of every practice shot, per unit of its direction.
  static constexpr float kShotSpeed = 20.0f;
  // Each axis of the spin given to a shot is drawn from [-kSpin, kSpin].
  static constexpr float kSpin = 1000.0f;

  GameObject* positionTarget = nullptr;
  pa::Ball* Ball = nullptr;
  GoalKeeper* goalKeeper = nullptr;
  vec3 offset{0.0f};
  float scaleTime = 1.0f;
  bool random = true;
  GameObject* player = nullptr;

  void start() override;
  void update() override;

 private:
  Routine shots();
  // The rig's time scale never lifts a pause.
  void applyScale(float scale);
  vec3 direction_{0.0f, 0.0f, 1.0f};
};

}  // namespace pa
