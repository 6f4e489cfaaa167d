#pragma once
// Playing a competition's fixtures: the round's next one as the engine plays it, its result
// recorded and stored at once; and the whole of one, headless, for tests and balance
// (`--competition cup|league --seed N --autoplay`), printing the bracket or the table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "competition/Competition.h"
#include "competition/FixtureRunner.h"

namespace pa {

class EventLog;
class SettingsStore;

// The stadiums the store's fame unlocks, best last (the mode menu's table).
std::vector<int> unlockedStadiums(const SettingsStore& store);

// The engine's game for fixture `index`: who sits in the bot's (home) seat, the stadium, the
// length and difficulty the store holds. The person's own fixture puts the person's team in
// that seat and plays at the person's difficulty; the others at Medium, between equals.
FixturePlay fixturePlay(const Competition& c, std::size_t index, const SettingsStore& store,
                        const std::string& replayFolder);

// Plays fixture `index` and records its result into `c` (turned back to the fixture's home and
// visiting sides); false when the match did not end.
bool playAndRecord(Competition& c, std::size_t index, const SettingsStore& store, const std::string& replayFolder,
                   FixtureOutcome* outcome = nullptr);

// Emits the `fixture` event of a played fixture.
void emitFixture(EventLog& events, const Competition& c, std::size_t index, const std::string& replay);

struct HeadlessCompetition {
  CompetitionKind kind = CompetitionKind::Cup;
  std::uint64_t seed = 1;
  std::string dataDir;  // the store's folder (empty: the default)
  bool events = false;
};

// Plays a competition to its end (one of this kind and seed under way in the store goes on
// from where it stood), saving after every match; returns the exit code.
int runHeadlessCompetition(const HeadlessCompetition& run);

}  // namespace pa
