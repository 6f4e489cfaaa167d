#include "presentation/LevelHorizon.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace pa {

void LevelHorizon::lateUpdate() {
  Transform* parent = transform().parent();
  if (!parent) return;
  const vec3 f = parent->forward();
  // Within about 8 degrees of vertical, forward and up are nearly parallel and leave lookAt no
  // dependable sideways axis.
  if (std::fabs(glm::dot(f, kUp)) > kVertical) {
    transform().setRotation(parent->rotation());
  } else {
    transform().lookAt(transform().position() + f, kUp);
  }
}

}  // namespace pa
