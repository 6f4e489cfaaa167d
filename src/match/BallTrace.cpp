#include "match/BallTrace.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace pa {

void BallTrace::rewound() {
  const double t = engine_.scene().timeSinceLoad();
  nextSecond_ = t > 0.0 ? static_cast<long long>(std::floor(t)) + 1 : 0;
}

void BallTrace::endFrame() {
  if (!engine_.events().active()) return;
  Scene& scene = engine_.scene();
  const double t = scene.timeSinceLoad();
  // Not in the frame that loaded the scene: a scene loaded at start and one loaded during a run
  // (a replay's match and the match it recorded) tell their first place at the same time.
  if (!(t > 0.0) || !(t >= static_cast<double>(nextSecond_))) return;
  nextSecond_ = static_cast<long long>(std::floor(t)) + 1;
  const GameObject* ball = scene.findWithTag("Ball");
  if (!ball) return;
  const vec3 p = ball->transform().position();
  engine_.events().emit("ball", {{"x", p.x}, {"y", p.y}, {"z", p.z}});
}

}  // namespace pa
