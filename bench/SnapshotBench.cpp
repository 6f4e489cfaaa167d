#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "platform/session/ReplayWatch.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"

namespace {

// A match scene a few hundred ticks into play (the bot against the computer, no picture):
// every figure moving, the ball in play, routines and tweens running.
std::unique_ptr<pa::Engine> matchAtKickOff() {
  auto e = std::make_unique<pa::Engine>(1);
  e->log().setEcho(false);
  pa::registerScenes(*e);
  e->addSystem(std::make_shared<pa::AutoPlay>(*e, 1));
  e->setPicturesDrawn(false);
  e->loadSceneNow("Stadium1");
  return e;
}

std::unique_ptr<pa::Engine> matchInPlay() {
  auto e = matchAtKickOff();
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

// What a watched replay keeps to jump back: a snapshot every ReplayWatch::kPointTicks of a whole
// match of the default length (the bot against the computer), the heap each save takes, and the
// worst jump (a snapshot put back and all but one of the ticks to the next played unseen, with
// the picture's work done as in a window).
void BM_RewindPointsOfAWholeMatch(benchmark::State& state) {
  for (auto _ : state) {
    auto e = matchAtKickOff();
    std::vector<std::unique_ptr<pa::Snapshot>> points;
    std::string why;
    std::size_t bytes = 0;
    for (std::int64_t t = 1; t < 60 * 60 * 20; ++t) {
      e->tick(1.0f / 60.0f);
      if (t % pa::ReplayWatch::kPointTicks == 0) {
        const std::size_t before = mallinfo2().uordblks;
        points.push_back(std::make_unique<pa::Snapshot>());
        if (!points.back()->save(*e, t, why)) state.SkipWithError(why.c_str());
        bytes += mallinfo2().uordblks - before;
      }
      const auto* core = e->scene().findObjectOfType<pa::CoreGame>(true);
      if (!core || core->konieclicznik >= 1.5f) break;
    }
    const auto start = std::chrono::steady_clock::now();
    points[points.size() / 2]->restore(*e);
    e->setPicturesDrawn(true);
    for (std::int64_t i = 1; i < pa::ReplayWatch::kPointTicks; ++i) e->tick(1.0f / 60.0f, false);
    const double jump = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["snapshots"] = static_cast<double>(points.size());
    state.counters["KB_each"] = static_cast<double>(bytes) / 1024.0 / static_cast<double>(points.size());
    state.counters["MB_match"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["worst_jump_ms"] = jump * 1000.0;
  }
}
BENCHMARK(BM_RewindPointsOfAWholeMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
