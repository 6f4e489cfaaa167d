#include <benchmark/benchmark.h>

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
  double replaySeconds = 0.0;
  std::size_t replaySteps = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double inMatchPhysics = 0.0;
  long long steps = 0;
  for (auto _ : state) {
    pa::bench::HeadlessMatch match(1);
    if (!match.play()) state.SkipWithError("the match did not end");
    state.SetIterationTime(match.seconds());
    wallSeconds += match.seconds();
    gameSeconds += static_cast<double>(match.frames()) * pa::bench::HeadlessMatch::kFrame;
    steps += match.physicsSteps();
    inMatchPhysics += match.physicsShare() * match.seconds();
    // The physics alone, measured next to each match so both see the machine alike.
    state.PauseTiming();
    const auto [seconds, n] = replayedPhysics();
    replaySeconds += seconds;
    replaySteps += n;
    state.ResumeTiming();
  }
  const double physicsStep = replaySeconds / static_cast<double>(replaySteps);
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["physics_multiple"] = wallSeconds / (static_cast<double>(steps) * physicsStep);
  state.counters["physics_step_us"] = physicsStep * 1e6;
  // The same multiple against the match's own steps, timed where they run.
  state.counters["in_match_multiple"] = wallSeconds / inMatchPhysics;
  state.counters["in_match_step_us"] = inMatchPhysics / static_cast<double>(steps) * 1e6;
}
BENCHMARK(BM_HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
