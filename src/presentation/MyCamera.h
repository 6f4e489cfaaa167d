#pragma once
// The match camera: it trails the ball, or whoever holds it, from a fixed offset and eases its
// aim toward it, a tenth of the way each frame, inside the bounds that keep it on its side of
// the pitch, and never turns more than maxYaw from straight across, so that a direction on the
// stick means the same all match. The match controller on the same object says when it may move.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class CoreGame;

class MyCamera : public Component {
 public:
  static constexpr float kFollow = 0.1f;  // share of the way to the resting point per frame
  static constexpr float kAimHeld = 0.03f;
  static constexpr float kAimLoose = 0.06f;  // a loose ball draws the aim twice as fast
  static constexpr float kMinAcross = 1.0f;  // a camera level with its aim still turns no further

  // Bounds of the camera's own position, fitted to the pitch by the scene: no bound below on x
  // (the camera's side of the pitch), |z| at most maxZ.
  float maxX = 10.0f;
  float maxZ = 15.0f;
  // The most the view may turn from looking straight across the pitch (+x), in degrees; 0 or
  // less leaves the aim free.
  float maxYaw = 0.0f;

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
