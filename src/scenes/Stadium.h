#pragma once
// The parts every stadium shares: the pitch with its lines, the boards round it (tagged
// "Scenary"), the two goals with posts and nets and the light. A description tells one
// stadium from another: the mown pattern and its colours, the boards, the sky (the match
// camera's background) and the time of day (the sun's angle, colour and the ambient light).
#include <cstdint>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

enum class PitchPattern : std::int32_t { StripesAcross, StripesAlong, Checks };

struct StadiumLook {
  vec4 grass{0.20f, 0.55f, 0.22f, 1.0f};
  vec4 stripes{0.17f, 0.49f, 0.19f, 1.0f};
  PitchPattern pattern = PitchPattern::StripesAcross;
  int bands = 10;  // mown bands along the pattern's direction (per side for checks)
  vec4 boards{0.10f, 0.22f, 0.55f, 1.0f};
  vec4 sky{0.38f, 0.56f, 0.80f, 1.0f};
  vec3 sunAngles{50.0f, -30.0f, 0.0f};
  vec4 sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
  vec4 ambient{0.45f, 0.46f, 0.50f, 1.0f};
};

struct StadiumObjects {
  GameObject* ground = nullptr;
  GameObject* homeGoalFrame = nullptr;
  GameObject* visitingGoalFrame = nullptr;
};

StadiumObjects buildStadium(Scene& scene, const StadiumLook& look = {});

}  // namespace pa
