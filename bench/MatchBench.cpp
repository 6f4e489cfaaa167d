#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

#include "MatchWorld.h"

namespace {

// The processor seconds of the physics steps of the match scene's world replaying the whole
// of a played match once, and how many steps that was.
std::pair<double, std::size_t> replayedPhysics() {
  pa::bench::MatchWorld match;
  for (int i = 0; i < 200; ++i) match.step();  // past the first contacts
  const std::size_t steps = pa::bench::recordedMatch().steps();
  const double t0 = pa::bench::cpuSeconds();
  for (std::size_t i = 0; i < steps; ++i) match.step();
  return {pa::bench::cpuSeconds() - t0, steps};
}

// A whole seeded one-player match as a headless run plays it (timed in processor seconds): the
// bot in person 1's seat against the computer, from building the scene to the final whistle's
// result, with no picture (so no poses or particles that only a picture would show).
void BM_HeadlessMatch(benchmark::State& state) {
  // Each side's best over the iterations: on a shared machine the other work only ever adds.
  double bestMatch = 1e9;
  double bestStep = 1e9;
  long long steps = 0;
  long long frames = 0;
  for (auto _ : state) {
    pa::bench::HeadlessMatch match(1);
    if (!match.play()) state.SkipWithError("the match did not end");
    state.SetIterationTime(match.seconds());
    bestMatch = std::min(bestMatch, match.seconds());
    steps = match.physicsSteps();
    frames = match.frames();
    // The physics alone, measured next to each match so both see the machine alike.
    state.PauseTiming();
    const auto [seconds, n] = replayedPhysics();
    bestStep = std::min(bestStep, seconds / static_cast<double>(n));
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = static_cast<double>(frames) * pa::bench::HeadlessMatch::kFrame / bestMatch;
  state.counters["physics_multiple"] = bestMatch / (static_cast<double>(steps) * bestStep);
  state.counters["physics_step_us"] = bestStep * 1e6;
  // The same multiple against the match's own steps, timed where they run, in one more match
  // apart from the timed ones (the clock round each step costs a little).
  pa::bench::HeadlessMatch timed(1);
  timed.play(nullptr, true);
  state.counters["in_match_multiple"] = 1.0 / timed.physicsShare();
  state.counters["in_match_step_us"] =
      timed.physicsShare() * timed.seconds() / static_cast<double>(timed.physicsSteps()) * 1e6;
}
BENCHMARK(BM_HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
