#include <benchmark/benchmark.h>

#include <algorithm>

#include "MatchWorld.h"
#include "TempFolder.h"
#include "competition/CompetitionRun.h"
#include "platform/persist/SettingsStore.h"

namespace {

// The 21 fixtures of a league that the person does not play, as the game plays them after the
// person's matches: each a whole headless match of the default length (TimeMatch 5), the bot
// against the computer at Medium, recorded into a replays folder. Timed in processor seconds,
// best of the iterations (other work on a shared machine only ever adds).
void BM_LeagueOtherFixtures(benchmark::State& state) {
  pa::bench::TempFolder folder;
  auto store = pa::SettingsStore::inMemory();
  double best = 1e9;
  int fixtures = 0;
  for (auto _ : state) {
    pa::Competition c = pa::Competition::create(pa::CompetitionKind::League, 1, "Italy", {1, 2, 3});
    const double t0 = pa::bench::cpuSeconds();
    fixtures = 0;
    for (std::size_t i = 0; i < c.fixtures.size(); ++i) {
      const pa::Fixture& f = c.fixtures[i];
      if (f.home == c.playerTeam || f.visit == c.playerTeam) continue;
      if (!pa::playAndRecord(c, i, *store, folder.path)) state.SkipWithError("a fixture did not end");
      ++fixtures;
    }
    const double seconds = pa::bench::cpuSeconds() - t0;
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
  }
  state.counters["fixtures"] = fixtures;
  state.counters["best_s"] = best;
  state.counters["ms_per_fixture"] = best * 1000.0 / std::max(fixtures, 1);
}
BENCHMARK(BM_LeagueOtherFixtures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
