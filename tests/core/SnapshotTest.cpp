// Snapshots of a tiny scene: what a restore puts back (components, flags, routines written as
// Steps, objects made since, held events), and what a snapshot refuses to keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts frames, and runs a Steps routine that notes when each of its steps ran.
class Counter : public Component {
 public:
  int frames = 0;
  std::vector<std::string> log;
  void update() override { ++frames; }
  void go() {
    startRoutine("go", Steps()
                           .then([this] { log.push_back("a@" + std::to_string(frames)); })
                           .wait(0.1f)
                           .thenIf([this] {
                             log.push_back("b@" + std::to_string(frames));
                             return frames < 100;
                           })
                           .nextFrame()
                           .then([this] { log.push_back("c@" + std::to_string(frames)); })
                           .again());
  }
};

class Unlisted : public Component {};

class Coroutine : public Component {
 public:
  Routine wait10() { co_await wait(10.0f); }
};

struct SnapshotFixture : testing::Test {
  Engine engine;
  Counter* counter = nullptr;
  GameObject* shown = nullptr;
  void SetUp() override {
    engine.snapshotTypes().copied<Counter>();
    engine.loadSceneNow([&](Scene& s) {
      counter = &s.createObject("counter").addComponent<Counter>();
      shown = &s.createObject("shown");
    });
    engine.tick(kFrame);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
};

TEST_F(SnapshotFixture, ARestorePutsBackStateFlagsRoutinesAndEventsAndDropsWhatWasMadeSince) {
  counter->go();
  run(3);
  engine.events().setRecord(true);
  engine.events().setHolding(true);
  engine.events().emit("before");
  Snapshot s;
  std::string why;
  ASSERT_TRUE(s.save(engine, 4, why)) << why;
  const int frames = counter->frames;
  const auto log = counter->log;
  // The future: the routine goes on, an object is hidden, another made, an event told.
  run(12);
  const auto future = counter->log;
  shown->setActive(false);
  counter->setEnabled(false);
  engine.scene().createObject("made since");
  engine.events().emit("after");
  ASSERT_NE(counter->log, log);

  s.restore(engine);
  EXPECT_EQ(counter->frames, frames);
  EXPECT_EQ(counter->log, log);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_TRUE(counter->enabled());
  EXPECT_EQ(engine.scene().find("made since"), nullptr);
  EXPECT_EQ(engine.events().heldCount(), 1u);
  // Played again from there, the routine does what it did the first time: its wait, its
  // next frame and its going round again.
  run(12);
  EXPECT_EQ(counter->frames, frames + 12);
  EXPECT_EQ(counter->log, future);
  const std::vector<std::string> expected = {"a@1", "b@7", "c@8", "a@8", "b@14", "c@15", "a@15"};
  EXPECT_EQ(future, expected);
}

TEST_F(SnapshotFixture, WhatNoSnapshotCanKeepIsRefusedByName) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> add;
    const char* why;
  };
  const Case cases[] = {
      {"a component type with no entry", [](Scene& s) { s.createObject("odd").addComponent<Unlisted>(); }, "Unlisted"},
      {"a running coroutine",
       [this](Scene& s) {
         engine.snapshotTypes().copied<Coroutine>();
         auto& c = s.createObject("waits").addComponent<Coroutine>();
         c.startRoutine("wait10", c.wait10());
       },
       "wait10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.loadSceneNow([&](Scene& s) { c.add(s); });
    engine.tick(kFrame);
    Snapshot s;
    std::string why;
    EXPECT_FALSE(s.save(engine, 1, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_FALSE(s.valid());
  }
}

TEST(SnapshotRingTest, KeepsTheLastTicksAndGoesOnAfterTheOneRestored) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) { s.createObject("empty"); });
  std::string why;
  SnapshotRing one(0);  // asked for none, it still keeps the last tick
  ASSERT_TRUE(one.save(engine, 7, why));
  EXPECT_NE(one.find(7), nullptr);
  SnapshotRing ring(4);
  for (int t = 0; t < 6; ++t) {
    ASSERT_TRUE(ring.save(engine, t, why));
    if (t == 2) {
      EXPECT_EQ(ring.oldest(), 0);
    }
  }
  EXPECT_EQ(ring.oldest(), 2);
  EXPECT_EQ(ring.find(1), nullptr);
  ASSERT_NE(ring.find(5), nullptr);
  ring.dropAfter(3);
  EXPECT_EQ(ring.find(4), nullptr);
  ASSERT_TRUE(ring.save(engine, 4, why));
  ASSERT_TRUE(ring.save(engine, 5, why));
  // The two saves took the forgotten slots: tick 2 and 3 are still there.
  EXPECT_NE(ring.find(2), nullptr);
  EXPECT_NE(ring.find(3), nullptr);
  ASSERT_TRUE(ring.save(engine, 6, why));
  EXPECT_EQ(ring.oldest(), 3);
}

}  // namespace
}  // namespace pa
