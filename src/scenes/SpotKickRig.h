#pragma once
// What the keeper practice and the penalty shoot-out share: the visiting keeper in its goal
// (whose volume is off: the scene judges the line itself, or not at all), the keeper's area and
// a kicker standing by the ball, all from the match's own keeper and ball.
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

class Ball;
class GoalKeeper;

struct SpotKickRig {
  GoalKeeper* keeper = nullptr;
  GameObject* kicker = nullptr;
};

// The keeper (guarding `ball`, coming out toward `centre`), its goal named `goalName`, the area
// marker and the kicker at `kickerSpot`.
SpotKickRig buildSpotKickRig(Scene& scene, Ball& ball, GameObject& centre, const char* goalName,
                             const vec3& kickerSpot);

// The main camera at `at` looking at `looksAt` under a sky of `sky`; the caller adds what else
// the scene's camera carries.
GameObject& spotKickCamera(Scene& scene, const vec3& at, const vec3& looksAt, const vec4& sky);

}  // namespace pa
