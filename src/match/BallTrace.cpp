#include "match/BallTrace.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace pa {

void BallTrace::endFrame() {
  if (!engine_.events().printing()) return;
  Scene& scene = engine_.scene();
  const double t = scene.timeSinceLoad();
  if (!(t >= static_cast<double>(nextSecond_))) return;
  nextSecond_ = static_cast<long long>(std::floor(t)) + 1;
  const GameObject* ball = scene.findWithTag("Ball");
  if (!ball) return;
  const vec3 p = ball->transform().position();
  engine_.events().emit("ball", {{"x", p.x}, {"y", p.y}, {"z", p.z}});
}

}  // namespace pa
