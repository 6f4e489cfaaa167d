#pragma once
// The parts every stadium shares: the pitch with its lines, the boards round it (tagged
// "Scenary"), the two goals with posts and nets, the light and the camera's sky colour.
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

struct StadiumLook {
  vec4 grass{0.20f, 0.55f, 0.22f, 1.0f};
  vec4 stripes{0.17f, 0.49f, 0.19f, 1.0f};
  vec4 boards{0.10f, 0.22f, 0.55f, 1.0f};
  vec4 sky{0.38f, 0.56f, 0.80f, 1.0f};
};

struct StadiumObjects {
  GameObject* ground = nullptr;
  GameObject* homeGoalFrame = nullptr;
  GameObject* visitingGoalFrame = nullptr;
};

StadiumObjects buildStadium(Scene& scene, const StadiumLook& look = {});

}  // namespace pa
