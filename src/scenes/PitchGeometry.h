#pragma once
// The size of the pitch and its marks, in one place. The length runs along z: the home goal
// is at -z, the visiting goal at +z; x runs across the pitch.
#include "platform/math/Math.h"

namespace pa::pitch {

inline constexpr float kHalfLength = 30.0f;    // goal line to centre
inline constexpr float kHalfWidth = 18.0f;     // touch line to centre
inline constexpr float kGoalHalfWidth = 3.0f;  // a 6-unit mouth keeps a match to a handful of goals
inline constexpr float kGoalHeight = 2.4f;
inline constexpr float kGoalDepth = 1.5f;
inline constexpr float kPenaltyDepth = 8.0f;
inline constexpr float kPenaltyHalfWidth = 10.0f;
inline constexpr float kBoardHeight = 1.0f;
// The boards' middle stands this far past the touch lines and the goal lines.
inline constexpr float kBoardsOffSide = 1.5f;
inline constexpr float kBoardsOffEnd = 2.5f;
inline constexpr float kBoardThickness = 0.3f;  // as drawn
// What the ball meets reaches this far back from the boards' face and this far into the
// ground. A carrier holds the ball 0.8 in front of its centre, so pressed into the boards the
// ball's centre gets about 0.4 in; the physics pushes a ball out through the nearest face, and
// the face toward the pitch must be that one. Half a board's drawn thickness, or a bottom at
// the ground just under a low ball, let it out behind.
inline constexpr float kBoardDepth = 1.5f;
inline constexpr float kBoardFooting = 1.0f;
inline constexpr float kPlayerHeight = 0.0f;  // feet on the ground; the capsule centre sits above
inline constexpr float kKeeperInset = 1.2f;   // keeper's spot in front of its goal line

// The faces of the boards toward the pitch, the backs as drawn, and the backs of their solids.
inline constexpr float kBoardsFaceX = kHalfWidth + kBoardsOffSide - kBoardThickness * 0.5f;
inline constexpr float kBoardsFaceZ = kHalfLength + kBoardsOffEnd - kBoardThickness * 0.5f;
inline constexpr float kBoardsBackX = kBoardsFaceX + kBoardThickness;
inline constexpr float kBoardsBackZ = kBoardsFaceZ + kBoardThickness;
inline constexpr float kBoardsSolidX = kBoardsFaceX + kBoardDepth;
inline constexpr float kBoardsSolidZ = kBoardsFaceZ + kBoardDepth;

inline vec3 homeGoalCentre() {
  return {0.0f, 0.0f, -kHalfLength};
}
inline vec3 visitingGoalCentre() {
  return {0.0f, 0.0f, kHalfLength};
}
inline vec3 homeKeeperSpot() {
  return {0.0f, 0.0f, -kHalfLength + kKeeperInset};
}
inline vec3 visitingKeeperSpot() {
  return {0.0f, 0.0f, kHalfLength - kKeeperInset};
}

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
