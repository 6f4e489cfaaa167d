/*
 * Turns a competition's fixture into a game the engine can play, and its outcome back into a
 * recorded result. fixturePlay() builds the game from the competition and the settings, and
 * playAndRecord() plays it and records the score in the fixture's own order; saving and
 * emitFixture() are left to the caller. runHeadlessCompetition() is such a caller: it loops over
 * these steps until no fixture is left, stopping at the first one that fails to finish or save.
 */
#include "competition/CompetitionRun.h"

#include <algorithm>
#include <cstdio>

#include "competition/CompetitionStore.h"
#include "frontend/FixtureReplays.h"
#include "frontend/Menu2.h"
#include "platform/core/EventLog.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayLibrary.h"
#include "scenes/Teams.h"

namespace pa {

namespace {

// The computer's sides meet at Medium, between equals; the person plays at the chosen level.
constexpr const char* kOtherFixturesLevel = "Medium";
// The person's team when the store names none (team selection's own first choice).
constexpr const char* kDefaultTeam = "Italy";

}  // namespace

// The stable sort orders by fame needed and keeps table order among equals. With stadiums needing
// 300, 0 and 100 and a store holding 150, the result is the 0 one, then the 100 one.
std::vector<int> unlockedStadiums(const SettingsStore& store) {
  std::vector<StadiumChoice> rows(kStadiumChoices.begin(), kStadiumChoices.end());
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StadiumChoice& a, const StadiumChoice& b) { return a.fame < b.fame; });
  const int fame = store.getInt("fame", 0);
  std::vector<int> out;
  for (const StadiumChoice& r : rows) {
    if (fame >= r.fame) out.push_back(r.stadium);
  }
  return out;
}

FixturePlay fixturePlay(const Competition& c, std::size_t index, const SettingsStore& store,
                        const std::string& replayFolder) {
  const Fixture& f = c.fixtures[index];
  const bool persons = f.home == c.playerTeam || f.visit == c.playerTeam;
  // True when the person's team is the visitor. The sides are then swapped so that team takes the
  // home seat, and playAndRecord() has to swap the goals back.
  const bool flipped = persons && f.visit == c.playerTeam;
  FixturePlay p;
  p.seed = c.fixtureSeed(index);
  p.home = c.teams[static_cast<std::size_t>(flipped ? f.visit : f.home)];
  p.visit = c.teams[static_cast<std::size_t>(flipped ? f.home : f.visit)];
  p.stadium = f.stadium;
  // A missing setting gives 5, while a stored 0 or negative number is raised to 1.
  p.timeMatch = store.hasKey("TimeMatch") ? std::max(store.getInt("TimeMatch"), 1) : 5;
  p.difficulty = persons ? store.getString("LevelOfDifficulty", kOtherFixturesLevel) : kOtherFixturesLevel;
  if (p.difficulty.empty()) p.difficulty = kOtherFixturesLevel;
  p.cup = c.kind == CompetitionKind::Cup;
  p.replayFolder = replayFolder;
  return p;
}

bool playAndRecord(Competition& c, std::size_t index, const SettingsStore& store, const std::string& replayFolder,
                   FixtureOutcome* outcome) {
  const FixturePlay p = fixturePlay(c, index, store, replayFolder);
  const FixtureOutcome o = playFixture(p);
  // Handed over before the finished test, so the caller gets the outcome of a match that did not
  // end as well.
  if (outcome) *outcome = o;
  if (!o.finished) return false;
  // A swap shows as a home name that differs from the fixture's, which relies on the two teams
  // having different names. If B visits A and sits in the home seat, a 3-1 outcome is recorded as
  // 1-3, and penalties of 5-4 as 4-5.
  const bool flipped = p.home != c.teams[static_cast<std::size_t>(c.fixtures[index].home)];
  std::optional<std::pair<int, int>> pens = o.penalties;
  if (pens && flipped) pens = std::pair{pens->second, pens->first};
  return flipped ? c.record(index, o.visitGoals, o.homeGoals, pens) : c.record(index, o.homeGoals, o.visitGoals, pens);
}

// Reads the score from the fixture, so it has to come after the result is recorded. Rounds count
// from 0 inside and from 1 in the event.
void emitFixture(EventLog& events, const Competition& c, std::size_t index, const std::string& replay) {
  const Fixture& f = c.fixtures[index];
  events.emit("fixture",
              {{"competition", c.kind == CompetitionKind::Cup ? "cup" : "league"},
               {"round", f.round + 1},
               {"home", c.teams[static_cast<std::size_t>(f.home)]},
               {"visiting", c.teams[static_cast<std::size_t>(f.visit)]},
               {"score", std::to_string(f.homeGoals) + "-" + std::to_string(f.visitGoals)},
               {"penalties",
                f.penalties ? std::to_string(f.homePenalties) + "-" + std::to_string(f.visitPenalties) : std::string()},
               {"person", f.home == c.playerTeam || f.visit == c.playerTeam},
               {"replay", replay}});
}

int runHeadlessCompetition(const HeadlessCompetition& run) {
  const std::string dir = run.dataDir.empty() ? SettingsStore::defaultDirectory() : run.dataDir;
  auto store = SettingsStore::openDirectory(dir);
  EventLog events;
  events.setPrint(run.events);
  const CompetitionLoad load = loadCompetition(*store);
  if (!load.damaged.empty()) {
    std::fprintf(stderr, "pitcharcade: %s\n", load.damaged.c_str());
    events.emit("competition_damaged", {{"aside", load.asidePath}});
  }
  Competition c;
  // Both kind and seed must match to resume; otherwise a new competition is saved over the stored
  // one. A finished match of both skips the loop and is just printed again.
  if (load.competition && load.competition->kind == run.kind && load.competition->seed == run.seed) {
    c = *load.competition;
  } else {
    std::string team = store->getString("Local");
    if (std::find(kTeamNames.begin(), kTeamNames.end(), team) == kTeamNames.end()) team = kDefaultTeam;
    c = Competition::create(run.kind, run.seed, team, unlockedStadiums(*store));
    if (!saveCompetition(*store, c)) std::fprintf(stderr, "pitcharcade: the competition could not be saved\n");
  }
  const std::string replays = dir.empty() ? std::string() : fixtureReplayFolder(dir + "/" + ReplayLibrary::kFolderName);
  // The next fixture is worked out afresh from c on each pass, so the loop moves on only because
  // playAndRecord() has recorded the last one. A failure therefore returns 1 instead of trying the
  // same fixture again.
  while (const auto next = c.nextFixture()) {
    FixtureOutcome o;
    if (!playAndRecord(c, *next, *store, replays, &o)) {
      std::fprintf(stderr, "pitcharcade: fixture %zu did not reach its result\n", *next + 1);
      return 1;
    }
    if (!saveCompetition(*store, c)) {
      std::fprintf(stderr, "pitcharcade: the competition could not be saved after fixture %zu\n", *next + 1);
      return 1;
    }
    emitFixture(events, c, *next, o.replay);
  }
  std::fputs(describeCompetition(c).c_str(), stdout);
  if (const std::int32_t fame = competitionFame(c); fame > 0) std::printf("Fame: +%d\n", fame);
  return 0;
}

}  // namespace pa
