#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs timed sequences and notes when each step happens (in frames since the scene loaded).
class Sequencer : public Component {
 public:
  std::vector<std::string> log;
  // The name is taken by value because the coroutine outlives the call that made it; a reference
  // to the caller's temporary string would dangle after the first wait.
  Routine sequence(std::string name, float seconds, int repeats) {
    for (int i = 0; i < repeats; ++i) {
      co_await wait(seconds);
      log.push_back(name + "@" + std::to_string(engine().time().frameCount()));
    }
  }
  Routine untilFlag() {
    co_await waitUntil([this] { return flag; });
    log.push_back("flag@" + std::to_string(engine().time().frameCount()));
    co_await nextFrame();
    log.push_back("next@" + std::to_string(engine().time().frameCount()));
  }
  bool flag = false;
};

struct RoutineFixture : testing::Test {
  Engine engine;
  Sequencer* seq = nullptr;
  void SetUp() override {
    engine.loadSceneNow([&](Scene& s) { seq = &s.createObject("seq").addComponent<Sequencer>(); });
    engine.tick(kFrame);  // frame 1: everything has started
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
};

TEST_F(RoutineFixture, WaitsOverlapAndEndOnTheFrameTheirTimeIsReached) {
  seq->startRoutine("a", seq->sequence("a", 1.0f, 2));
  seq->startRoutine("b", seq->sequence("b", 0.5f, 1));
  run(130);
  // Started in frame 1: 0.5 s later is frame 31, 1 s later frame 61, 2 s later frame 121.
  EXPECT_EQ(seq->log, (std::vector<std::string>{"b@31", "a@61", "a@121"}));
  EXPECT_EQ(engine.scene().routines().running(seq), 0u);
}

TEST_F(RoutineFixture, StepsStartedFromAnotherRoutinesStepLeaveTheOthersDueInTheFrameToRun) {
  // "z", "a" and "c" wake in frame 31; "z" ends there, a's step starts "b", which ends at
  // once. The frame's pass over the routines must still reach "c", once.
  auto note = [this](const char* what) {
    return [this, what] { seq->log.push_back(std::string(what) + "@" + std::to_string(engine.time().frameCount())); };
  };
  seq->startRoutine("z", Steps().wait(0.5f).then(note("z")));
  seq->startRoutine(
      "a", Steps().wait(0.5f).then([this, note] { seq->startRoutine("b", Steps().then(note("b"))); }).then(note("a")));
  seq->startRoutine("c", Steps().wait(0.5f).then(note("c")));
  run(40);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"z@31", "b@31", "a@31", "c@31"}));
  EXPECT_EQ(engine.scene().routines().running(seq), 0u);
}

// Frames are counted during the pause although scaled time stands still: 1 + 30 + 600 + 30 = 661.
TEST_F(RoutineFixture, ScaledWaitsStandStillWhilePaused) {
  seq->startRoutine("a", seq->sequence("a", 1.0f, 1));
  run(30);
  engine.time().setTimeScale(0.0f);
  run(600);
  EXPECT_TRUE(seq->log.empty());
  engine.time().setTimeScale(1.0f);
  run(30);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"a@661"}));
}

TEST_F(RoutineFixture, StopByNameLeavesTheOthersRunning) {
  seq->startRoutine("a", seq->sequence("a", 0.5f, 1));
  seq->startRoutine("b", seq->sequence("b", 0.5f, 1));
  seq->stopRoutine("a");
  run(40);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"b@31"}));
}

// Frame 1 ran in SetUp and five more pass with the flag down, so the condition is first seen true
// in frame 7.
TEST_F(RoutineFixture, ConditionAndNextFrameWaits) {
  seq->startRoutine("u", seq->untilFlag());
  run(5);
  seq->flag = true;
  run(2);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"flag@7", "next@8"}));
}

TEST_F(RoutineFixture, RoutinesEndWithTheirComponentAndTheirScene) {
  seq->startRoutine("a", seq->sequence("a", 1.0f, 5));
  engine.scene().destroy(seq->gameObject());
  run(1);
  EXPECT_EQ(engine.scene().routines().running(), 0u);

  // The first component was freed with its object, so seq must not be used from here on.
  Sequencer* other = nullptr;
  engine.loadSceneNow([&](Scene& s) { other = &s.createObject("o").addComponent<Sequencer>(); });
  run(1);
  other->startRoutine("a", other->sequence("a", 1.0f, 5));
  engine.loadSceneNow([](Scene& s) { s.createObject("empty"); });
  EXPECT_EQ(engine.scene().routines().running(), 0u);
  // The 1 s wait would be over after about 60 frames, so 100 go well past the point where a
  // leftover routine would resume on its destroyed component.
  run(100);
}

// A component that keeps one instance alive across loads, as the game's global object does.
class Singleton : public Component {
 public:
  // Shared by every engine in the process, so a test using it sets it to null before it starts.
  static inline Singleton* instance = nullptr;
  float credits = 0.0f;
  void awake() override {
    if (instance == nullptr) {
      scene().dontDestroyOnLoad(gameObject());
      instance = this;
    } else if (instance != this) {
      scene().destroy(gameObject());
    }
  }
  void onDestroy() override {
    // A duplicate that destroys itself also gets here, and must not clear the pointer to the
    // survivor.
    if (instance == this) instance = nullptr;
  }
};

class Loader : public Component {
 public:
  int target = 0;
  bool fired = false;
  static inline int updates = 0;
  void update() override {
    if (!fired) scene().engine().scenes().loadScene(target);
    // Setting this after the request is fine because loadScene only queues the load; the component
    // lives until the frame ends.
    fired = true;
    ++updates;
  }
};

TEST(SceneLoadTest, LoadHappensAtTheEndOfTheFrameAndKeepsTheSurvivor) {
  Singleton::instance = nullptr;
  Engine engine;
  Loader::updates = 0;
  engine.scenes().add(0, "Zero", [](Scene& s) {
    s.createObject("GlobalObject").addComponent<Singleton>();
    s.createObject("level").addComponent<Loader>().target = 1;
  });
  engine.scenes().add(1, "One", [](Scene& s) { s.createObject("GlobalObject").addComponent<Singleton>(); });
  engine.events().setRecord(true);
  ASSERT_TRUE(engine.loadSceneNow(0));
  Singleton* first = Singleton::instance;
  first->credits = 3.0f;

  engine.tick(kFrame);  // the loader asks in update; the load happens after the frame
  EXPECT_EQ(engine.scenes().currentIndex(), 1);
  EXPECT_EQ(Loader::updates, 1);  // ran once, then went with its scene
  ASSERT_EQ(Singleton::instance, first);
  EXPECT_EQ(first->credits, 3.0f);
  // The duplicate marked itself destroyed while waking, and it takes the end of another frame to
  // remove it from the object list.
  engine.tick(kFrame);
  int globals = 0;
  for (const auto& o : engine.scene().objects()) globals += o->name() == "GlobalObject";
  EXPECT_EQ(globals, 1);  // the new copy destroyed itself
  EXPECT_EQ(engine.events().lines().back(), R"({"t":0,"event":"scene","index":1,"name":"One"})");
  EXPECT_FALSE(engine.scenes().loadScene(7));
  Singleton::instance = nullptr;
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// Asks for an immediate load from inside its own routine.
class EagerLoader : public Component {
 public:
  static inline int stepsAfterLoad = 0;
  void start() override { startRoutine("go", go()); }
  Routine go() {
    co_await nextFrame();
    // Loading on the spot would destroy this component and the coroutine while it is still
    // running.
    engine().loadSceneNow("Next");
    ++stepsAfterLoad;  // still running: the load waits for the end of the frame
  }
};

TEST(SceneLoadTest, AnImmediateLoadFromInsideAFrameWaitsForItsEnd) {
  EagerLoader::stepsAfterLoad = 0;
  Engine engine;
  engine.scenes().add(0, "First", [](Scene& s) { s.createObject("loader").addComponent<EagerLoader>(); });
  engine.scenes().add(1, "Next", [](Scene& s) { s.createObject("next"); });
  ASSERT_TRUE(engine.loadSceneNow(0));
  // The first tick starts the routine up to its wait; the second resumes it, and the load follows
  // at the end of that frame.
  engine.tick(1.0f / 60.0f);
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(EagerLoader::stepsAfterLoad, 1);
  EXPECT_EQ(engine.scenes().currentName(), "Next");
  EXPECT_NE(engine.scene().find("next"), nullptr);
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// Stands in for a full-screen advert: holds scene loads while it is up, and may stand the
// scene being left still meanwhile.
class Card : public EngineSystem {
 public:
  bool up = false;
  bool freezes = true;
  bool closeAtFrameEnd = false;  // as a close key read at the end of a frame does
  bool holdsSceneLoad() const override { return up; }
  void endFrame() override {
    if (closeAtFrameEnd) up = false;
  }
  bool freezesLeavingScene() const override { return freezes; }
};

// Counts the steps its scene gives it.
class Stepper : public Component {
 public:
  static inline int fixedSteps = 0, updates = 0, lateUpdates = 0, resumes = 0;
  void start() override { startRoutine("each frame", eachFrame()); }
  void fixedUpdate() override { ++fixedSteps; }
  void update() override { ++updates; }
  void lateUpdate() override { ++lateUpdates; }
  Routine eachFrame() {
    for (;;) {
      co_await nextFrame();
      ++resumes;
    }
  }
};

TEST(SceneLoadTest, AHeldLoadStandsTheSceneBeingLeftStillWhenItsHolderSaysSo) {
  for (const bool freezes : {true, false}) {
    SCOPED_TRACE(freezes ? "a holder that freezes" : "a holder that lets the scene run on");
    Engine engine;
    auto card = std::make_shared<Card>();
    card->freezes = freezes;
    engine.addSystem(card);
    engine.scenes().add(0, "Leaving", [](Scene& s) { s.createObject("stepper").addComponent<Stepper>(); });
    engine.scenes().add(1, "Next", [](Scene& s) { s.createObject("next"); });
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.tick(kFrame);
    card->up = true;
    ASSERT_TRUE(engine.scenes().loadScene(1));
    const int fixedSteps = Stepper::fixedSteps, updates = Stepper::updates, lateUpdates = Stepper::lateUpdates,
              resumes = Stepper::resumes;
    const double clock = engine.time().time();
    for (int i = 0; i < 30; ++i) engine.tick(kFrame);
    EXPECT_EQ(engine.scenes().currentIndex(), 0);
    if (freezes) {
      EXPECT_EQ(Stepper::fixedSteps, fixedSteps);
      EXPECT_EQ(Stepper::updates, updates);
      EXPECT_EQ(Stepper::lateUpdates, lateUpdates);
      EXPECT_EQ(Stepper::resumes, resumes);
      EXPECT_EQ(engine.time().time(), clock);
    } else {
      EXPECT_EQ(Stepper::updates, updates + 30);
      EXPECT_GT(engine.time().time(), clock);
    }
    // Let go between two frames: a frozen scene takes no further step before the load.
    card->up = false;
    const int before = Stepper::updates;
    engine.tick(kFrame);
    EXPECT_EQ(engine.scenes().currentIndex(), 1);
    EXPECT_EQ(Stepper::updates, before + (freezes ? 0 : 1));
    if (!freezes) continue;
    // Let go at the end of a frozen frame (the card's own close key): the load follows in that
    // frame.
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.tick(kFrame);
    card->up = true;
    ASSERT_TRUE(engine.scenes().loadScene(1));
    engine.tick(kFrame);
    ASSERT_EQ(engine.scenes().currentIndex(), 0);
    card->closeAtFrameEnd = true;
    engine.tick(kFrame);
    EXPECT_EQ(engine.scenes().currentIndex(), 1);
  }
}

}  // namespace
}  // namespace pa
