// The one clock: a window at any refresh rate runs the same ticks of 1/60 s as a headless run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/FramePacer.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "players/AutoPlay.h"
#include "scenes/MatchScene.h"

namespace pa::test {
namespace {

// Ticks a pacer gives a display of `hz` over `seconds`, with a stall of `stall` seconds in the
// middle; and how many displayed frames ran none.
struct Paced {
  std::int64_t ticks = 0;
  int idle = 0;
  int most = 0;
};
Paced pace(double hz, double seconds, double stall = 0.0) {
  FramePacer pacer;
  Paced p;
  double t = 0.0;
  const auto frames = static_cast<int>(seconds * hz);
  for (int i = 0; i <= frames; ++i) {
    if (i == frames / 2) t += stall;
    const int n = pacer.due(t);
    p.ticks += n;
    p.idle += n == 0;
    p.most = std::max(p.most, n);
    t += 1.0 / hz;
  }
  return p;
}

TEST(FramePacerTest, EveryDisplayGetsSixtyTicksASecondAndAStallCatchesUpOnlyAFew) {
  struct Case {
    double hz;
    int most;   // ticks run before one picture at most
    bool idle;  // some pictures come with no tick
  };
  for (const Case c : {Case{30, 2, false}, Case{60, 1, false}, Case{144, 1, true}, Case{50, 2, false}}) {
    SCOPED_TRACE(c.hz);
    const Paced p = pace(c.hz, 10.0);
    EXPECT_NEAR(static_cast<double>(p.ticks), 601.0, 1.0);  // the first picture's tick, then 60 a second
    EXPECT_EQ(p.most, c.most);
    EXPECT_EQ(p.idle > 0, c.idle);
  }
  // A two-second stall: a few ticks to catch up, the rest dropped, so the game slows down.
  FramePacer pacer;
  pacer.due(0.0);
  EXPECT_EQ(pacer.due(2.0), FramePacer::kMaxCatchUp);
  EXPECT_EQ(pacer.dropped(), 120 - FramePacer::kMaxCatchUp);
  EXPECT_EQ(pacer.due(2.0 + 1.0 / 60.0), 1);
  EXPECT_NEAR(pacer.untilNext(2.0 + 1.0 / 60.0), 1.0 / 60.0, 1e-6);
}

// Counts the ticks a window would draw.
struct DrawCounter : EngineSystem {
  Engine& engine;
  int drawn = 0;
  explicit DrawCounter(Engine& e) : engine(e) {}
  void render(Scene&) override { drawn += engine.drawing(); }
};

// A seeded match with the same script, the bot on person 1's seat as well, played by a window
// loop at 30, 60 and 144 pictures a second, tells the same events as the headless run.
TEST(FramePacerTest, AMatchInAWindowAtAnyRefreshRateTellsTheHeadlessEvents) {
  std::string error;
  const auto script = parseInputScript(
      "1.0 down joystick button 4\n4.0 up joystick button 4\n5.0 down joystick button 10\n5.4 up joystick button 10\n"
      "9.0 down joystick button 11\n9.1 up joystick button 11\n",
      error);
  ASSERT_TRUE(script) << error;
  constexpr int kTicks = 25 * 60;
  auto play = [&](double hz, int* drawn) {
    Engine engine(9);
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.scenes().add(2, "Match", [](Scene& s) { buildMatchScene(s); });
    engine.addSystem(std::make_shared<ScriptedInput>(engine, *script));
    engine.addSystem(std::make_shared<AutoPlay>(engine, 9));
    auto counter = std::make_shared<DrawCounter>(engine);
    engine.addSystem(counter);
    EXPECT_TRUE(engine.loadSceneNow(2));
    if (hz <= 0.0) {
      for (int i = 0; i < kTicks; ++i) engine.tick(1.0f / 60.0f);
    } else {
      FramePacer pacer;
      std::int64_t ticks = 0;
      for (int frame = 0; ticks < kTicks; ++frame)
        ticks += runDisplayedFrame(engine, pacer, frame / hz, kTicks - ticks);
    }
    if (drawn) *drawn = counter->drawn;
    return engine.events().lines();
  };
  const std::vector<std::string> headless = play(0.0, nullptr);
  ASSERT_GT(headless.size(), 50u);
  struct Case {
    double hz;
    int drawn;  // pictures drawn over the run
  };
  for (const Case c : {Case{30, kTicks / 2}, Case{60, kTicks}, Case{144, kTicks}}) {
    SCOPED_TRACE(c.hz);
    int drawn = 0;
    EXPECT_EQ(play(c.hz, &drawn), headless);
    EXPECT_NEAR(drawn, c.drawn, 2);
  }
}

// Steps of a component and the devices read, to watch a held or sped-up run.
struct Stepper : Component {
  int updates = 0;
  void update() override { ++updates; }
};
struct Reader : EngineSystem {
  int reads = 0;
  void beginFrame(float) override { ++reads; }
};

// Fixed steps of a component, frame by frame.
struct FixedStepper : Component {
  std::vector<int> perFrame{0};
  void fixedUpdate() override { ++perFrame.back(); }
  void update() override { perFrame.push_back(0); }
};

// A scene loaded during a run steps exactly as the same scene loaded first: its fixed steps
// start afresh, whatever the last scene left over between two of them (a replay of a match
// reached from the title depends on it).
TEST(FramePacerTest, AScenesFixedStepsStartAfreshHoweverItWasReached) {
  auto firstFrames = [](int framesBefore) {
    Engine engine(1);
    engine.log().setEcho(false);
    engine.loadSceneNow([](Scene& s) { s.createObject("menu"); });
    for (int i = 0; i < framesBefore; ++i) engine.tick(1.0f / 60.0f);
    FixedStepper* stepper = nullptr;
    engine.loadSceneNow([&](Scene& s) { stepper = &s.createObject("match").addComponent<FixedStepper>(); });
    for (int i = 0; i < 12; ++i) engine.tick(1.0f / 60.0f);
    return stepper->perFrame;
  };
  const std::vector<int> fresh = firstFrames(0);
  for (const int before : {1, 2, 5, 7}) {
    SCOPED_TRACE(before);
    EXPECT_EQ(firstFrames(before), fresh);
  }
}

TEST(FramePacerTest, AHeldRunShowsItsMomentAgainAndASpedUpOneRunsMoreTicksAPicture) {
  Engine engine(1);
  engine.log().setEcho(false);
  Stepper* stepper = nullptr;
  engine.loadSceneNow([&](Scene& s) { stepper = &s.createObject("stepper").addComponent<Stepper>(); });
  auto reader = std::make_shared<Reader>();
  auto counter = std::make_shared<DrawCounter>(engine);
  engine.addSystem(reader);
  engine.addSystem(counter);
  FramePacer pacer;
  double t = 0.0;
  auto second = [&] {
    int ticks = 0;
    for (int i = 0; i < 60; ++i, t += 1.0 / 60.0) ticks += runDisplayedFrame(engine, pacer, t, 1 << 20);
    return ticks;
  };
  EXPECT_NEAR(second(), 60, 1);
  struct Case {
    bool held;
    int speed;
    int ticks;  // game ticks in a second of wall time
  };
  for (const Case c :
       {Case{true, 1, 0}, Case{false, 2, 120}, Case{false, 4, 240}, Case{true, 4, 0}, Case{false, 1, 60}}) {
    SCOPED_TRACE(testing::Message() << c.held << " x" << c.speed);
    engine.setHeld(c.held);
    engine.setWatchSpeed(c.speed);
    const int updates = stepper->updates;
    const std::int64_t frames = engine.time().frameCount();
    const double time = engine.time().time();
    const int reads = reader->reads;
    const int drawn = counter->drawn;
    EXPECT_NEAR(second(), c.ticks, c.speed);
    EXPECT_NEAR(stepper->updates - updates, c.ticks, c.speed);
    EXPECT_NEAR(static_cast<double>(engine.time().frameCount() - frames), c.ticks, c.speed);
    if (c.held) {
      EXPECT_EQ(engine.time().time(), time);
    }
    EXPECT_NEAR(counter->drawn - drawn, 60, 1);  // a picture a tick of the clock, held or not
    EXPECT_GE(reader->reads - reads, 59);        // the devices are read all the while
  }
}

// A hold that owes its time (an online match waiting a moment for the other side) runs the
// ticks it cost once it ends, a few at most a picture; a plain hold (a paused replay) gives them up.
TEST(FramePacerTest, AHoldThatOwesItsTimeRunsItsTicksOnceItEndsAPlainOneGivesThemUp) {
  const struct {
    bool owes;
    int heldFrames;
    int afterwards;  // ticks the first picture after the hold runs
  } cases[] = {{false, 2, 1},
               {true, 1, 2},
               {true, 2, 3},
               {true, 3, FramePacer::kMaxCatchUp},
               {true, 30, FramePacer::kMaxCatchUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owes << " " << c.heldFrames);
    Engine engine(1);
    engine.log().setEcho(false);
    engine.loadSceneNow([](Scene& s) { s.createObject("pitch"); });
    FramePacer pacer;
    double t = 0.0;
    auto frame = [&] {
      const int ran = runDisplayedFrame(engine, pacer, t, 1 << 20);
      t += FramePacer::kTick;
      return ran;
    };
    for (int i = 0; i < 10; ++i) ASSERT_EQ(frame(), 1);
    if (c.owes) {
      engine.holdOwingTime();
    } else {
      engine.setHeld(true);
    }
    for (int i = 0; i < c.heldFrames; ++i) EXPECT_EQ(frame(), 0);
    engine.setHeld(false);
    EXPECT_EQ(frame(), c.afterwards);
    EXPECT_EQ(frame(), 1);
  }
}

}  // namespace
}  // namespace pa::test
