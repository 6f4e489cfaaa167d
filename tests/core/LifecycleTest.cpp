#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void fixedUpdate() override { ++fixedSteps; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  int fixedSteps = 0;

 private:
  void note(const char* what) { journal_.push_back(id_ + ":" + what); }
  std::vector<std::string>& journal_;
  std::string id_;
};

TEST(LifecycleTest, AwakeRunsForAllBeforeAnyStartAndStartBeforeFirstUpdate) {
  std::vector<std::string> j;
  Engine engine;
  engine.loadSceneNow([&](Scene& s) {
    s.createObject("a").addComponent<Recorder>(j, "a");
    s.createObject("b").addComponent<Recorder>(j, "b");
    GameObject& hidden = s.createObject("c");
    hidden.addComponent<Recorder>(j, "c");
    hidden.setActive(false);
  });
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  j.clear();
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));

  // The inactive object wakes when it is first shown, and starts in the next frame.
  j.clear();
  engine.scene().objects()[2]->setActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable"}));
  j.clear();
  engine.tick(kFrame);
  EXPECT_EQ(j.front(), "c:start");
}

TEST(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoCalls) {
  std::vector<std::string> j;
  Engine engine;
  Recorder* child = nullptr;
  GameObject* parent = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    parent = &s.createObject("parent");
    child = &s.createObject("child", parent).addComponent<Recorder>(j, "child");
  });
  engine.tick(kFrame);
  j.clear();
  parent->setActive(false);  // the child's own flag stays on, the hierarchy turns it off
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"child:disable"}));
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  j.clear();
  parent->setActive(true);
  child->setEnabled(false);
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"child:enable", "child:disable"}));
}

TEST(LifecycleTest, FixedStepsPerFrameFollowScaledTime) {
  struct Case {
    float frameDt;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 60, 50},  // 1 s of play at 0.02 s per step
      {1.0f / 30.0f, 1.0f, 30, 50},  // slower frames run more steps per frame
      {1.0f / 50.0f, 1.0f, 50, 50},  // exactly one step per frame
      {1.0f / 60.0f, 0.5f, 60, 25},  // half speed
      {1.0f / 60.0f, 0.0f, 120, 0},  // paused: no step at all
      {0.5f, 1.0f, 2, 10},           // a stall is clamped to 0.1 s per frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.frameDt << " scale " << c.timeScale);
    std::vector<std::string> j;
    Engine engine;
    Recorder* r = nullptr;
    engine.loadSceneNow([&](Scene& s) { r = &s.createObject("r").addComponent<Recorder>(j, "r"); });
    engine.time().setTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) engine.tick(c.frameDt);
    EXPECT_EQ(r->fixedSteps, c.expectedSteps);
    if (c.timeScale == 0.0f) {
      EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    }
  }
}

TEST(LifecycleTest, DestroyHappensAtTheEndOfTheFrameOrAfterADelay) {
  std::vector<std::string> j;
  Engine engine;
  GameObject* now = nullptr;
  GameObject* later = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    now = &s.createObject("now");
    now->addComponent<Recorder>(j, "now");
    s.createObject("kid", now).addComponent<Recorder>(j, "kid");
    later = &s.createObject("later");
    later->addComponent<Recorder>(j, "later");
  });
  engine.tick(kFrame);
  engine.scene().destroy(*now);
  engine.scene().destroy(*later, 1.0f);
  // Marked at once (searches skip it), freed when the frame ends.
  EXPECT_TRUE(now->isDestroyed());
  EXPECT_EQ(engine.scene().find("now"), nullptr);
  EXPECT_EQ(engine.scene().objects().size(), 3u);
  j.clear();
  engine.tick(kFrame);
  EXPECT_EQ(engine.scene().objects().size(), 1u);
  EXPECT_NE(std::find(j.begin(), j.end(), "kid:destroy"), j.end());
  for (int i = 0; i < 58; ++i) engine.tick(kFrame);
  EXPECT_NE(engine.scene().find("later"), nullptr);
  engine.tick(kFrame);
  engine.tick(kFrame);
  EXPECT_EQ(engine.scene().find("later"), nullptr);
}

TEST(LifecycleTest, FindsByTagNameAndTypeSeeOnlyActiveObjects) {
  Engine engine;
  std::vector<std::string> j;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& a = s.createObject("one");
    a.setTag("PlayerTeam1");
    GameObject& b = s.createObject("two");
    b.setTag("PlayerTeam1");
    b.addComponent<Recorder>(j, "two");
    GameObject& c = s.createObject("three");
    c.setTag("PlayerTeam1");
    c.setActive(false);
  });
  Scene& s = engine.scene();
  ASSERT_EQ(s.findGameObjectsWithTag("PlayerTeam1").size(), 2u);
  EXPECT_EQ(s.findWithTag("PlayerTeam1")->name(), "one");
  EXPECT_EQ(s.find("three"), nullptr);
  EXPECT_EQ(s.findObjectOfType<Recorder>()->gameObject().name(), "two");
  EXPECT_EQ(s.findObjectsOfType<Recorder>(true).size(), 1u);
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// Destroys another object from its own onDestroy, or adds a component from awake().
class Chain : public Component {
 public:
  GameObject* alsoDestroy = nullptr;
  bool addInAwake = false;
  int* destroyed = nullptr;
  void awake() override {
    if (addInAwake) {
      for (int i = 0; i < 8; ++i) gameObject().addComponent<Component>();
    }
  }
  void onDestroy() override {
    if (destroyed) ++*destroyed;
    if (alsoDestroy) scene().destroy(*alsoDestroy);
  }
};

class Looper : public Component {
 public:
  int resumed = 0;
  void start() override { startRoutine("loop", loop()); }
  Routine loop() {
    for (;;) {
      co_await nextFrame();
      ++resumed;
    }
  }
};

TEST(LifecycleEdgeTest, DestroysCascadeThroughCallbacksWithEveryCallbackRun) {
  Engine engine;
  int destroyed = 0;
  Chain* first = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& b = s.createObject("b");
    auto& cb = b.addComponent<Chain>();
    cb.destroyed = &destroyed;
    GameObject& a = s.createObject("a");
    first = &a.addComponent<Chain>();
    first->destroyed = &destroyed;
    first->alsoDestroy = &b;
  });
  engine.tick(1.0f / 60.0f);
  engine.scene().destroy(first->gameObject());
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(engine.scene().objects().empty());
}

TEST(LifecycleEdgeTest, ChildrenOfADoomedObjectGoWithItAndLoopsAreRefused) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) {
    GameObject& a = s.createObject("a");
    s.createObject("b", &a);
    s.createObject("c");
  });
  Scene& s = engine.scene();
  GameObject* a = s.objects()[0].get();
  GameObject* b = s.objects()[1].get();
  GameObject* c = s.objects()[2].get();
  a->setParent(b);  // b is a's child: refused
  EXPECT_EQ(a->parent(), nullptr);
  s.destroy(*a);
  c->setParent(a);  // hung under an object on its way out: goes too
  GameObject& d = s.createObject("d", a);
  EXPECT_TRUE(c->isDestroyed());
  EXPECT_TRUE(d.isDestroyed());
  engine.tick(1.0f / 60.0f);
  EXPECT_TRUE(s.objects().empty());
}

TEST(LifecycleEdgeTest, ComponentsAddedInAwakeDuringActivationAreSafe) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) {
    GameObject& o = s.createObject("o");
    o.addComponent<Chain>().addInAwake = true;
    o.setActive(false);
  });
  GameObject* o = engine.scene().objects()[0].get();
  o->setActive(true);
  EXPECT_EQ(o->components().size(), 9u);
  engine.tick(1.0f / 60.0f);
}

TEST(LifecycleEdgeTest, HidingAnObjectEndsItsRoutinesAndTimedDestroysKeepTime) {
  Engine engine;
  Looper* looper = nullptr;
  engine.loadSceneNow([&](Scene& s) { looper = &s.createObject("l").addComponent<Looper>(); });
  for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60.0f);
  const int before = looper->resumed;
  EXPECT_GT(before, 0);
  looper->gameObject().setActive(false);
  for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60.0f);
  EXPECT_EQ(looper->resumed, before);

  // A one-second timed destroy at 60 fps goes at the end of frame 60.
  GameObject& t = engine.scene().createObject("timed");
  engine.scene().destroy(t, 1.0f);
  for (int i = 0; i < 59; ++i) engine.tick(1.0f / 60.0f);
  EXPECT_NE(engine.scene().find("timed"), nullptr);
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(engine.scene().find("timed"), nullptr);
}

TEST(LifecycleEdgeTest, BuildersCanHideAndShowObjectsThatSurvivedTheLoad) {
  Engine engine;
  std::vector<std::string> j;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& o = s.createObject("kept");
    o.addComponent<Recorder>(j, "kept");
    s.dontDestroyOnLoad(o);
  });
  engine.tick(1.0f / 60.0f);
  j.clear();
  engine.loadSceneNow([&](Scene& s) { s.find("kept")->setActive(false); });
  EXPECT_EQ(j, (std::vector<std::string>{"kept:disable"}));
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "kept:update"), 0);
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

class Base : public Component {};
class Derived : public Base {};
// Counts its updates; its late update is the empty default.
class Counter : public Component {
 public:
  void update() override { ++updates; }
  int updates = 0;
};

// A lookup is remembered, also when it found nothing, until a component is added; a component
// keeping a default hook drops out of that phase only, and the others still run in order.
TEST(LifecycleTest, LookupsSeeComponentsAddedLaterAndDefaultHooksDropOutOfTheirPhaseOnly) {
  Engine engine;
  GameObject* obj = nullptr;
  engine.loadSceneNow([&](Scene& s) { obj = &s.createObject("obj"); });
  EXPECT_EQ(obj->getComponent<Base>(), nullptr);
  Derived& d = obj->addComponent<Derived>();
  EXPECT_EQ(obj->getComponent<Base>(), &d);
  EXPECT_EQ(obj->getComponent<Derived>(), &d);
  EXPECT_EQ(obj->getComponent<Counter>(), nullptr);
  Counter& c = obj->addComponent<Counter>();
  EXPECT_EQ(obj->getComponent<Counter>(), &c);
  EXPECT_EQ(obj->getComponent<Base>(), &d);
  for (int i = 0; i < 5; ++i) engine.tick(kFrame);
  EXPECT_EQ(c.updates, 5);  // kept its own update though its late update was dropped
}

// Shows another object from its own update, and notes each update.
class Switcher : public Component {
 public:
  explicit Switcher(std::vector<std::string>& journal) : journal_(journal) {}
  void update() override {
    journal_.push_back("s:update");
    if (target) target->setActive(true);
  }
  GameObject* target = nullptr;

 private:
  std::vector<std::string>& journal_;
};

// Objects hidden for a while come back in their creation place, also when another object
// shows them during a frame's pass: one shown from before its place updates in that same
// frame, one shown from after it waits for the next, and the pass goes on where it was.
TEST(LifecycleTest, ShownAgainObjectsKeepTheirPlaceInTheFrameOrder) {
  struct Case {
    const char* name;
    const char* order;               // creation order: a and b record, s shows a
    std::vector<std::string> frame;  // the journal of the frame in which a is shown
  };
  const Case cases[] = {
      {"shown from before its place", "sab", {"s:update", "a:enable", "a:update", "b:update", "a:late", "b:late"}},
      {"shown from right after it", "asb", {"s:update", "a:enable", "b:update", "a:late", "b:late"}},
      {"shown from the end", "abs", {"b:update", "s:update", "a:enable", "a:late", "b:late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> j;
    Engine engine;
    GameObject* a = nullptr;
    Switcher* sw = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      for (const char* k = c.order; *k; ++k) {
        GameObject& o = s.createObject(std::string(1, *k));
        if (*k == 's') {
          sw = &o.addComponent<Switcher>(j);
        } else {
          o.addComponent<Recorder>(j, o.name());
          if (*k == 'a') a = &o;
        }
      }
    });
    engine.tick(kFrame);
    a->setActive(false);
    for (int i = 0; i < 3; ++i) engine.tick(kFrame);  // long enough to leave the frame's lists
    j.clear();
    sw->target = a;
    engine.tick(kFrame);
    EXPECT_EQ(j, c.frame);
  }
}

// A recorder whose hooks only change what a picture shows.
class PictureRecorder : public Recorder {
 public:
  PictureRecorder(std::vector<std::string>& journal, std::string id) : Recorder(journal, std::move(id)) {
    markPictureOnly();
  }
};

// Without pictures a picture-only component starts but gets no per-frame calls, also after
// its object is hidden and shown again; once pictures are drawn it is back in its place.
TEST(LifecycleTest, PictureOnlyComponentsSitOutRunsWithoutPictures) {
  std::vector<std::string> j;
  Engine engine;
  engine.setPicturesDrawn(false);
  GameObject* p = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    s.createObject("a").addComponent<Recorder>(j, "a");
    p = &s.createObject("p");
    p->addComponent<PictureRecorder>(j, "p");
    s.createObject("b").addComponent<Recorder>(j, "b");
  });
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "p:awake", "p:enable", "b:awake", "b:enable", "a:start",
                                         "p:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
  p->setActive(false);
  engine.tick(kFrame);
  p->setActive(true);
  j.clear();
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late"}));
  engine.setPicturesDrawn(true);
  j.clear();
  engine.tick(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a:update", "p:update", "b:update", "a:late", "p:late", "b:late"}));
}

}  // namespace
}  // namespace pa
