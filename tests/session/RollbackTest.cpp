// A whole seeded match played straight and played with rollbacks: at random ticks the match
// goes back 1-10 ticks to a snapshot and plays those ticks again with the same input. Both
// must give the same state hash every second and the same event log. The bot plays once to
// give the input; both runs then play that input, tick for tick.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "players/AutoPlay.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

constexpr float kTick = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 7;
constexpr int kMaxTicks = 400 * 60;

// What the game read at each tick: the names held and the axes' raw values.
struct TickInput {
  std::vector<std::string> held;
  std::vector<std::pair<std::string, float>> axes;
};
using Inputs = std::vector<TickInput>;  // [0] is tick 1

// Puts tick `at`'s input in place before the engine reads it.
class Feed : public EngineSystem {
 public:
  Feed(Engine& e, const Inputs& in) : engine_(e), in_(in) {}
  void beginFrame(float) override {
    const TickInput& now = in_[static_cast<std::size_t>(at - 1)];
    for (const auto& b : engine_.input().buttonStates()) {
      if (b.held && std::find(now.held.begin(), now.held.end(), b.name) == now.held.end())
        engine_.input().setButton(b.name, false, Input::Replay);
    }
    for (const auto& name : now.held) engine_.input().setButton(name, true, Input::Replay);
    for (const auto& [name, raw] : now.axes) engine_.input().setAxis(name, raw, Input::Replay);
  }
  std::int64_t at = 1;

 private:
  Engine& engine_;
  const Inputs& in_;
};

// Notes what the game reads each tick (after every source has fed the input).
class Note : public EngineSystem {
 public:
  Note(Engine& e, Inputs& out) : engine_(e), out_(out) {}
  void afterInput() override {
    TickInput& t = out_.emplace_back();
    for (const auto& b : engine_.input().buttonStates()) {
      if (b.held) t.held.push_back(b.name);
    }
    for (const auto& a : engine_.input().axisStates()) t.axes.emplace_back(a.name, a.raw);
  }

 private:
  Engine& engine_;
  Inputs& out_;
};

std::unique_ptr<Engine> matchEngine() {
  auto e = std::make_unique<Engine>(kSeed);
  e->log().setEcho(false);
  registerScenes(*e);
  e->setPicturesDrawn(false);
  return e;
}

bool over(Engine& e) {
  const CoreGame* core = e.scene().findObjectOfType<CoreGame>(true);
  return !core || core->konieclicznik >= 1.5f;
}

// The bot's match: its input, and how many ticks it ran to the result.
Inputs botInput() {
  auto e = matchEngine();
  Inputs in;
  e->addSystem(std::make_shared<AutoPlay>(*e, kSeed));
  e->addSystem(std::make_shared<Note>(*e, in));
  e->loadSceneNow("Stadium1");
  for (int t = 0; t < kMaxTicks && !over(*e); ++t) e->tick(kTick);
  return in;
}

struct Played {
  std::map<std::int64_t, std::uint64_t> hashes;  // by second
  std::vector<std::string> events;
  int rollbacks = 0;
  int deep = 0;  // 8 ticks or more
  std::string error;
};

// Plays `in` to its end; with `rollbackEvery` > 0 about one tick in that many goes back.
Played play(const Inputs& in, int rollbackEvery) {
  auto e = matchEngine();
  auto feed = std::make_shared<Feed>(*e, in);
  e->addSystem(feed);
  e->events().setRecord(true);
  e->events().setHolding(true);
  e->loadSceneNow("Stadium1");
  const auto hash = matchReplayHooks().stateHash;
  SnapshotRing ring;
  std::mt19937 pick(12345);
  Played p;
  const auto ticks = static_cast<std::int64_t>(in.size());
  std::int64_t t = 0;
  if (rollbackEvery > 0 && !ring.save(*e, t, p.error)) return p;
  while (t < ticks) {
    if (rollbackEvery > 0 && t > 0 && pick() % static_cast<unsigned>(rollbackEvery) == 0) {
      // As far back as the ring reaches, at most 10 ticks.
      const std::int64_t reach = std::min<std::int64_t>(10, t - ring.oldest());
      const std::int64_t back = 1 + static_cast<std::int64_t>(pick() % static_cast<unsigned>(reach));
      const Snapshot* s = ring.find(t - back);
      if (!s) {
        p.error = "no snapshot of tick " + std::to_string(t - back);
        return p;
      }
      s->restore(*e);
      ring.dropAfter(t - back);
      t -= back;
      ++p.rollbacks;
      if (back >= 8) ++p.deep;
    }
    feed->at = t + 1;
    e->tick(kTick);
    ++t;
    if (t % 60 == 0) p.hashes[t / 60] = hash(*e);
    if (rollbackEvery > 0 && !ring.save(*e, t, p.error)) return p;
  }
  e->events().setHolding(false);
  p.events = e->events().lines();
  return p;
}

TEST(RollbackTest, AMatchWithRandomRollbacksPlaysAsTheStraightOneHashForHashAndEventForEvent) {
  const Inputs in = botInput();
  ASSERT_GT(in.size(), 60u * 60u) << "the bot's match is a whole match";
  const Played straight = play(in, 0);
  const Played rolled = play(in, 12);
  ASSERT_EQ(rolled.error, "");
  EXPECT_GT(rolled.rollbacks, 100);
  EXPECT_GT(rolled.deep, rolled.rollbacks / 10);
  ASSERT_EQ(straight.hashes.size(), rolled.hashes.size());
  for (const auto& [second, h] : straight.hashes) {
    ASSERT_EQ(rolled.hashes.at(second), h) << "second " << second << " differs";
  }
  ASSERT_EQ(straight.events.size(), rolled.events.size());
  for (std::size_t i = 0; i < straight.events.size(); ++i) ASSERT_EQ(straight.events[i], rolled.events[i]) << i;
  // It was a whole match, to its result.
  bool result = false;
  for (const auto& l : straight.events) result = result || l.find("\"event\":\"result\"") != std::string::npos;
  EXPECT_TRUE(result);
}

}  // namespace
}  // namespace pa
