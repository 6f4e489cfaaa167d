/*
 * Both components pass the ball's stick values and the CoreGame object's transform to
 * pointSelector in each update; they differ only in the pair of values they read. Without a match
 * or a ball the pointer keeps its direction.
 */
#include "match/RotateSelector.h"

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/core/Scene.h"

namespace pa {

void pointSelector(Transform& pointer, const Transform& axes, float h, float v) {
  if (h == 0.0f && v == 0.0f) return;
  const vec3 own = pointer.position();
  vec3 at = own + axes.right() * h + axes.forward() * v;
  // A tilted camera's forward has a vertical part; dropping it keeps the pointer level instead of
  // aiming it into the ground.
  at.y = own.y;
  if (glm::length(at - own) < 1e-6f) return;  // a stick along the camera's view axis only
  pointer.lookAt(at, kUp);
  pointer.rotate(RotateSelector::kModelTurn, Space::Self);
}

void RotateSelector::start() {
  coreGame = scene().findObjectOfType<CoreGame>();
}

void RotateSelector::update() {
  if (!coreGame || !coreGame->Ball) return;
  pointSelector(transform(), coreGame->transform(), coreGame->Ball->fHorizontal, coreGame->Ball->fVertical);
}

void RotateSelector1::start() {
  coreGame = scene().findObjectOfType<CoreGame>();
}

void RotateSelector1::update() {
  if (!coreGame || !coreGame->Ball) return;
  pointSelector(transform(), coreGame->transform(), coreGame->Ball->fHorizontal1, coreGame->Ball->fVertical1);
}

}  // namespace pa
