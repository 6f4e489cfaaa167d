#pragma once
// Plays one fixture of a competition as a real headless match of the game's own engine: the
// bot in the home seat against the computer, seeded by the fixture, on its stadium, recorded
// like any match onto the fixtures' own shelf (frontend/FixtureReplays.h, its cap) so it can be
// watched from REPLAYS; a drawn cup tie
// goes on to the shoot-out scene, the bot kicking and keeping for the home side.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pa {

struct FixturePlay {
  std::uint64_t seed = 1;
  std::string home;   // the side in the person's seat (the bot)
  std::string visit;  // the computer's
  int stadium = 1;
  std::int32_t timeMatch = 5;  // the store's match length
  std::string difficulty = "Medium";
  bool cup = false;          // a draw goes to a shoot-out
  std::string replayFolder;  // where the match is recorded (the fixtures' shelf); empty: not recorded
};

struct FixtureOutcome {
  bool finished = false;  // false: the match never reached its result (a fault)
  int homeGoals = 0;
  int visitGoals = 0;
  std::optional<std::pair<int, int>> penalties;
  std::string replay;  // the recorded file (empty when not recorded)
};

FixtureOutcome playFixture(const FixturePlay& play);

}  // namespace pa
