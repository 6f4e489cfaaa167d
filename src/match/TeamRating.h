#pragma once
// A team's rating (its team file's optional "rating"): pace, shot and keeper, each a small whole
// number around 0, nudging the computer's values of the difficulty's row when that team is the
// computer's side, so the teams of a cup are not seven copies of one opponent. A rating of 0
// (every file before ratings) leaves the row as it is.
#include <algorithm>

#include "match/Difficulty.h"

namespace pa {

struct TeamRating {
  // Each from -kLimit to kLimit: at the limit a nudge stays smaller than the step between two
  // difficulty levels, so a strong team on Easy still plays like Easy.
  static constexpr int kLimit = 3;
  // Per point: the computer's runs 3 % faster, its shots 4 % harder, its keeper's dive and run
  // out 8 % further and faster.
  static constexpr float kPacePerPoint = 0.03f;
  static constexpr float kShotPerPoint = 0.04f;
  static constexpr float kKeeperPerPoint = 0.08f;
  int pace = 0;
  int shot = 0;
  int keeper = 0;
  bool operator==(const TeamRating&) const = default;
};

// `row` with the computer's values nudged by `r` (each point clamped to the limit first).
inline DifficultyTuning rated(const DifficultyTuning& row, const TeamRating& r) {
  auto factor = [](int points, float per) {
    return 1.0f + per * static_cast<float>(std::clamp(points, -TeamRating::kLimit, TeamRating::kLimit));
  };
  DifficultyTuning t = row;
  const float pace = factor(r.pace, TeamRating::kPacePerPoint);
  const float shot = factor(r.shot, TeamRating::kShotPerPoint);
  const float keeper = factor(r.keeper, TeamRating::kKeeperPerPoint);
  t.chaseSpeed *= pace;
  t.attackSpeed *= pace;
  t.computerShotLow *= shot;
  t.computerShotTop *= shot;
  t.computerKeeperReach *= keeper;
  t.computerKeeperAdvance *= keeper;
  return t;
}

}  // namespace pa
