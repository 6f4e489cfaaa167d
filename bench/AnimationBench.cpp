#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Rig.h"
#include "platform/core/Engine.h"

namespace {

// One frame of pose work for a match's worth of figures: 12 figures of the game's rig, six of
// them always in the middle of a cross-fade between running and walking.
void BM_AnimationEvaluate(benchmark::State& state) {
  pa::Engine engine;
  pa::RigDefinition rig;
  pa::ClipLibrary clips;
  std::string error;
  if (!pa::loadRigDefinition(std::string(PA_ASSET_DIR) + "/rigs/figure.xml", rig, error) ||
      !pa::loadClipLibrary(std::string(PA_ASSET_DIR) + "/animations/player.xml", clips, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<pa::Animation*> figures;
  engine.loadSceneNow([&](pa::Scene& s) {
    for (int i = 0; i < 12; ++i) {
      pa::GameObject& f = s.createObject("player");
      f.transform().setPosition({static_cast<float>(i), 0.0f, 0.0f});
      pa::buildRig(f, rig);
      auto& anim = f.addComponent<pa::Animation>();
      anim.addClips(clips);
      anim.play(i % 2 ? "rest" : "running");
      figures.push_back(&anim);
    }
  });
  auto& system = engine.scene().system<pa::AnimationSystem>();
  constexpr float dt = 1.0f / 60.0f;
  int frame = 0;
  bool toWalk = true;
  for (auto _ : state) {
    // A new fade every 0.3 s keeps the even figures blending two clips all the time.
    if (frame++ % 18 == 0) {
      for (std::size_t i = 0; i < figures.size(); i += 2) figures[i]->crossFade(toWalk ? "walk" : "running");
      toWalk = !toWalk;
    }
    system.update(dt);
  }
  state.counters["bones"] = static_cast<double>(figures.size() * rig.bones.size());
}
BENCHMARK(BM_AnimationEvaluate);

}  // namespace
