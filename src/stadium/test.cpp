/*
 * Eases rotation towards a tilt rebuilt from the stick values each update.
 */
#include "stadium/test.h"

#include <algorithm>

#include "match/Ball.h"
#include "platform/core/Engine.h"

namespace pa {

void test::update() {
  const float h = input().getAxis("Horizontal");
  horyzontek = h;
  const float v = Ball ? Ball->fVertical : 0.0f;
  const quat goal = eulerToQuat({tiltAngle * v, 0.0f, h * tiltAngle});
  // Clamped, so at smooth 2 a frame of 0.5 s or longer lands on the goal.
  transform().setRotation(
      glm::slerp(transform().rotation(), goal, std::clamp(time().deltaTime() * smooth, 0.0f, 1.0f)));
}

}  // namespace pa
