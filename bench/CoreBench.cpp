#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

class Mover : public pa::Component {
 public:
  void update() override { transform().translate({0.0f, 0.0f, time().deltaTime()}); }
};

// One frame of an engine with a match-sized number of components and no backends.
void BM_EngineFrame(benchmark::State& state) {
  pa::Engine engine;
  engine.loadSceneNow([](pa::Scene& s) {
    for (int i = 0; i < 40; ++i) s.createObject("obj").addComponent<Mover>();
  });
  for (auto _ : state) engine.tick(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame);

}  // namespace
