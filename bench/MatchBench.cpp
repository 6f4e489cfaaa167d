#include <benchmark/benchmark.h>

#include <time.h>
#include <memory>

#include "MatchWorld.h"
#include "match/CoreGame.h"
#include "platform/animation/AnimationSystem.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"

namespace {

// Seconds of this thread's processor time: other work on a busy machine does not count.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the physics steps of a match.
class StepCounter : public pa::Component {
 public:
  void fixedUpdate() override { ++steps; }
  long long steps = 0;
};

// The cost of one physics step of the match scene's world, in seconds.
double physicsStepSeconds() {
  pa::bench::MatchWorld match;
  for (int i = 0; i < 200; ++i) match.step();  // past the first contacts
  constexpr int kSteps = 3000;
  const double t0 = cpuSeconds();
  for (int i = 0; i < kSteps; ++i) match.step();
  return (cpuSeconds() - t0) / kSteps;
}

// A whole seeded one-player match as a headless run plays it (timed in processor seconds): the bot in person 1's seat
// against the computer, from building the scene to the final whistle's result, with no
// picture (so no poses that only a picture would show).
void BM_HeadlessMatch(benchmark::State& state) {
  const double physicsStep = physicsStepSeconds();
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  long long steps = 0;
  for (auto _ : state) {
    pa::Engine engine(1);
    engine.log().setEcho(false);
    pa::registerScenes(engine);
    engine.addSystem(std::make_shared<pa::AutoPlay>(engine, 1));
    pa::AnimationSystem::setPosesWanted(engine, false);
    const double t0 = cpuSeconds();
    engine.loadSceneNow("Stadium1");
    pa::CoreGame* core = engine.scene().findObjectOfType<pa::CoreGame>();
    StepCounter& counter = engine.scene().createObject("steps").addComponent<StepCounter>();
    constexpr float dt = 1.0f / 60.0f;
    long long frames = 0;
    // The result is out when the controller's end-of-match counter has moved on.
    while (core->konieclicznik < 1.5f && frames < 400 * 60) {
      engine.tick(dt);
      ++frames;
    }
    const double wall = cpuSeconds() - t0;
    state.SetIterationTime(wall);
    wallSeconds += wall;
    gameSeconds += static_cast<double>(frames) * dt;
    steps += counter.steps;
    if (core->konieclicznik < 1.5f) state.SkipWithError("the match did not end");
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["physics_multiple"] = wallSeconds / (static_cast<double>(steps) * physicsStep);
  state.counters["physics_step_us"] = physicsStep * 1e6;
}
BENCHMARK(BM_HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
