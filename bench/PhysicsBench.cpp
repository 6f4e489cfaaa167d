#include <benchmark/benchmark.h>

#include "MatchWorld.h"

namespace {

// One physics step of the match scene's own world (pitch, boards, goals, trigger volumes, the
// ball, ten players and two keepers with their dive triggers), its contacts delivered to the
// game's components, with the figures and the ball where a played match had them at that step.
void BM_PhysicsMatchStep(benchmark::State& state) {
  pa::bench::MatchWorld match;
  for (auto _ : state) match.step();
}
BENCHMARK(BM_PhysicsMatchStep);

}  // namespace
