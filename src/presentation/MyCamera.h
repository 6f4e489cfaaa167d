#pragma once
// The match camera: it trails the ball, or whoever holds it, from a fixed offset and eases its
// aim toward it, a tenth of the way each frame, inside the bounds that keep it on its side of
// the pitch. The match controller on the same object says when it may move.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class CoreGame;

class MyCamera : public Component {
 public:
  static constexpr float kMaxX = 10.0f;   // no bound below: the camera's side of the pitch
  static constexpr float kMaxZ = 15.0f;   // |z| at most this: the ends stay in view
  static constexpr float kFollow = 0.1f;  // share of the way to the resting point per frame
  static constexpr float kAimHeld = 0.03f;
  static constexpr float kAimLoose = 0.06f;  // a loose ball draws the aim twice as fast

  pa::Ball* Ball = nullptr;
  GameObject* target = nullptr;
  vec3 targetOffsetPos{0.0f};
  vec3 oldPos{0.0f};
  vec3 oldTarget{0.0f};
  vec3 currentTarget{0.0f};
  CoreGame* coreGame = nullptr;
  bool hasOwner = false;

  void start() override;
  void lateUpdate() override;

 private:
  const GameObject* reported_ = nullptr;
};

}  // namespace pa
