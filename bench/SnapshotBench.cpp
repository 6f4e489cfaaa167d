#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"

namespace {

// A match scene a few hundred ticks into play (the bot against the computer, no picture):
// every figure moving, the ball in play, routines and tweens running.
std::unique_ptr<pa::Engine> matchInPlay() {
  auto e = std::make_unique<pa::Engine>(1);
  e->log().setEcho(false);
  pa::registerScenes(*e);
  e->addSystem(std::make_shared<pa::AutoPlay>(*e, 1));
  e->setPicturesDrawn(false);
  e->loadSceneNow("Stadium1");
  for (int i = 0; i < 600; ++i) e->tick(1.0f / 60.0f);
  return e;
}

// Saving the whole match into a warm ring slot and putting it back: what a rollback pays
// for each tick it keeps and for each restore.
void BM_MatchSnapshotSaveAndRestore(benchmark::State& state) {
  auto e = matchInPlay();
  pa::SnapshotRing ring;
  std::string why;
  std::int64_t tick = 0;
  for (int i = 0; i < static_cast<int>(ring.size()); ++i) ring.save(*e, tick++, why);  // warm every slot
  for (auto _ : state) {
    if (!ring.save(*e, tick, why)) state.SkipWithError(why.c_str());
    ring.find(tick)->restore(*e);
    ++tick;
  }
}
BENCHMARK(BM_MatchSnapshotSaveAndRestore)->Unit(benchmark::kMicrosecond);

void BM_MatchSnapshotSave(benchmark::State& state) {
  auto e = matchInPlay();
  pa::SnapshotRing ring;
  std::string why;
  std::int64_t tick = 0;
  for (int i = 0; i < static_cast<int>(ring.size()); ++i) ring.save(*e, tick++, why);
  for (auto _ : state) {
    if (!ring.save(*e, tick++, why)) state.SkipWithError(why.c_str());
  }
}
BENCHMARK(BM_MatchSnapshotSave)->Unit(benchmark::kMicrosecond);

// One rollback of 10 ticks at match size: the snapshot of 10 ticks ago put back and the 10
// ticks since played again undrawn, each saved into the ring as a rollback session saves them.
void BM_MatchRollback10(benchmark::State& state) {
  auto e = matchInPlay();
  pa::SnapshotRing ring;
  std::string why;
  std::int64_t tick = 0;
  for (int i = 0; i < static_cast<int>(ring.size()); ++i) {
    e->tick(1.0f / 60.0f, false);
    ring.save(*e, ++tick, why);
  }
  for (auto _ : state) {
    const pa::Snapshot* s = ring.find(tick - 10);
    if (!s) {
      state.SkipWithError("no snapshot 10 ticks back");
      break;
    }
    s->restore(*e);
    ring.dropAfter(tick - 10);
    for (std::int64_t t = tick - 9; t <= tick; ++t) {
      e->tick(1.0f / 60.0f, false);
      if (!ring.save(*e, t, why)) state.SkipWithError(why.c_str());
    }
  }
}
BENCHMARK(BM_MatchRollback10)->Unit(benchmark::kMicrosecond);

}  // namespace
