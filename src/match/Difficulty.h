#pragma once
// What the match's difficulty changes, one row per level (Easy, Medium, Hard). The computer's
// side is what gets harder; the person's keeper and the person's shots get a little help on the
// easier levels, so that a newcomer who runs at the goal and shoots scores (docs/balance.md
// has the figures these values give).
#include <array>

namespace pa {

struct DifficultyTuning {
  float chaseSpeed;        // the computer's ball winner runs at this pace
  float attackSpeed;       // the computer's carrier, before the ball slows it
  int tackleOneIn;         // a chaser with the carrier's ball in reach slides in one frame in this many
  float goForBallAfter;    // seconds a chaser shadows a carrier before it goes for the ball itself
  float computerKeeperReach;   // how far across the computer's keeper dives
  float computerKeeperAdvance; // how fast the computer's keeper comes out for the ball
  float personKeeperReach;     // the same for a person's keeper (both keepers with two people)
  float personKeeperAdvance;
  float personShotLiftTop;     // a person's shot rises at most this fast (units/s), whatever the bar
  float computerShotLow;       // the computer's shots leave the foot at a speed drawn from here
  float computerShotTop;
};

// Easy, Medium, Hard. On Easy the computer walks the ball (2.5) and shoots softly (14 to 20),
// its keeper dives short, the person's keeper dives far but stays home (a keeper that rushes
// out is lobbed), and a full bar's shot stays under the crossbar. Hard chases and attacks
// fastest, slides in one frame in two, goes for the ball after 1.5 s of shadowing, its keeper
// dives furthest and the person's keeper least. Medium sits between them.
inline constexpr std::array<DifficultyTuning, 3> kDifficultyTable{{
    {3.0f, 2.5f, 3, 3.0f, 2.0f, 2.5f, 5.0f, 2.0f, 7.0f, 14.0f, 20.0f},
    {5.5f, 6.0f, 3, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 8.5f, 10.0f, 25.0f},
    {7.5f, 8.0f, 2, 1.5f, 6.0f, 4.0f, 2.0f, 3.0f, 10.5f, 12.0f, 25.0f},
}};

}  // namespace pa
