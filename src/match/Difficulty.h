#pragma once
// What the match's difficulty changes, one row per level (Easy, Medium, Hard). The computer's
// side is what gets harder; the person's keeper and the person's shots get a little help on the
// easier levels (docs/balance.md has the figures these values give; the newcomer's help of
// match/MatchHelp.h is a setting of its own).
#include <array>

namespace pa {

struct DifficultyTuning {
  float chaseSpeed;             // the computer's ball winner runs at this pace
  float attackSpeed;            // the computer's carrier, before the ball slows it
  int tackleOneIn;              // a chaser with the carrier's ball in reach slides in one frame in this many
  float goForBallAfter;         // seconds a chaser shadows a carrier before it goes for the ball itself
  float computerKeeperReach;    // how far across the computer's keeper dives
  float computerKeeperAdvance;  // how fast the computer's keeper comes out for the ball
  float personKeeperReach;      // the same for a person's keeper (both keepers with two people)
  float personKeeperAdvance;
  float personShotLiftTop;  // a person's shot rises at most this fast (units/s), whatever the bar
  float computerShotLow;    // the computer's shots leave the foot at a speed drawn from here
  float computerShotTop;
};

// Easy, Medium, Hard, each value with why:
// - chaseSpeed 3 / 5.5 / 6.8: the pace at which the computer hunts a person's carrier.
// - attackSpeed 4.3 / 5.3 / 7.3: on Easy the computer still runs at goal and shoots (three or
//   four times a match against the bot), so Easy is won, not a walkover; Medium is held well
//   under 6 so a slow newcomer wins about one match in four; Hard's pace leaves the bot about a
//   match in five.
// - tackleOneIn 5 / 3 / 3: on Easy the person keeps the ball to score; the others slide in
//   one frame in three.
// - goForBallAfter 3 / 3 / 2 s: Hard shadows a carrier for less time before it goes in.
// - computerKeeperReach 0.5 / 3 / 6 and computerKeeperAdvance 1 / 3 / 4: Easy's keeper lets
//   the person's shots in, so the person scores more than the computer does.
// - personKeeperReach 6 / 3 / 3 and personKeeperAdvance 2 / 3 / 3: Easy's keeper dives far but
//   stays home (one that rushes out is lobbed).
// - personShotLiftTop 7 / 8.5 / 10.5: a full bar's shot stays under the crossbar on Easy.
// - computerShot 22-25 / 10-25 / 12-25: on Easy the computer shoots hard but high, so a good
//   share of its shots fly over the bar and it scores now and then, not every attack.
inline constexpr std::array<DifficultyTuning, 3> kDifficultyTable{{
    {3.0f, 4.3f, 5, 3.0f, 0.5f, 1.0f, 6.0f, 2.0f, 7.0f, 22.0f, 25.0f},
    {5.5f, 5.3f, 3, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 8.5f, 10.0f, 25.0f},
    {6.8f, 7.3f, 3, 2.0f, 6.0f, 4.0f, 3.0f, 3.0f, 10.5f, 12.0f, 25.0f},
}};

}  // namespace pa
