#pragma once
// The size of the pitch and its marks, in one place. The length runs along z: the home goal
// is at -z, the visiting goal at +z; x runs across the pitch.
#include "platform/math/Math.h"

namespace pa::pitch {

inline constexpr float kHalfLength = 30.0f;  // goal line to centre
inline constexpr float kHalfWidth = 18.0f;   // touch line to centre
inline constexpr float kGoalHalfWidth = 3.5f;
inline constexpr float kGoalHeight = 2.4f;
inline constexpr float kGoalDepth = 1.5f;
inline constexpr float kPenaltyDepth = 8.0f;
inline constexpr float kPenaltyHalfWidth = 10.0f;
inline constexpr float kBoardHeight = 1.0f;
inline constexpr float kPlayerHeight = 0.0f;   // feet on the ground; the capsule centre sits above
inline constexpr float kKeeperInset = 1.2f;    // keeper's spot in front of its goal line

inline vec3 homeGoalCentre() { return {0.0f, 0.0f, -kHalfLength}; }
inline vec3 visitingGoalCentre() { return {0.0f, 0.0f, kHalfLength}; }
inline vec3 homeKeeperSpot() { return {0.0f, 0.0f, -kHalfLength + kKeeperInset}; }
inline vec3 visitingKeeperSpot() { return {0.0f, 0.0f, kHalfLength - kKeeperInset}; }

// Formation spots of the home side (x, z); the visiting side mirrors them through the centre.
struct Spot {
  float x;
  float z;
  int role;  // 0 defender, 1 midfielder, 2 attacker
};
inline constexpr Spot kFormation[] = {
    {-7.0f, -20.0f, 0}, {7.0f, -20.0f, 0}, {-9.0f, -10.0f, 1}, {9.0f, -10.0f, 1}, {0.0f, -4.0f, 2},
};

}  // namespace pa::pitch
