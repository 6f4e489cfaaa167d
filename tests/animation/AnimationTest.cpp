#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two clips on one bone: "swing" turns it 90 degrees about y over one second and back,
// "hold" keeps it at rest. "kick" is a once-clip with events, "spin" a short loop.
constexpr const char* kClips = R"(<clips>
  <clip name="swing" length="1" wrap="once">
    <track bone="Arm"><key t="0" rot="0 0 0"/><key t="1" rot="0 90 0"/></track>
  </clip>
  <clip name="hold" length="1" wrap="loop">
    <track bone="Arm"><key t="0" rot="0 0 0"/></track>
  </clip>
  <clip name="kick" length="1" wrap="once">
    <track bone="Arm"><key t="0" rot="0 0 0"/><key t="1" rot="0 40 0"/></track>
    <event t="0.25" receiver="_early"/>
    <event t="0.5" receiver="_late"/>
  </clip>
  <clip name="spin" length="0.04" wrap="loop">
    <track bone="Arm"><key t="0" rot="0 0 0"/><key t="0.02" rot="0 20 0"/></track>
    <event t="0.01" receiver="_tick"/>
  </clip>
  <clip name="pose" length="0.5" wrap="clamp">
    <track bone="Arm"><key t="0" rot="0 0 0"/><key t="0.5" rot="0 30 0"/></track>
  </clip>
</clips>)";

// Notes when each receiver is called, in engine time.
class Listener : public Component {
 public:
  void awake() override {
    for (const char* name : {"_early", "_late", "_tick"}) {
      registerReceiver(name, [this, name] { calls.push_back({name, time().time()}); });
    }
  }
  struct Call {
    std::string name;
    double at;
  };
  std::vector<Call> calls;
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
  }
};

struct Figure {
  Engine engine;
  Animation* anim = nullptr;
  Listener* listener = nullptr;
  GameObject* arm = nullptr;

  Figure() {
    ClipLibrary clips;
    std::string error;
    EXPECT_TRUE(parseClipLibrary(kClips, clips, error)) << error;
    engine.loadSceneNow([&](Scene& s) {
      GameObject& root = s.createObject("figure");
      arm = &s.createObject("Arm", &root);
      anim = &root.addComponent<Animation>();
      anim->addClips(clips);
      listener = &root.addComponent<Listener>();
    });
  }
  float armYaw() const { return glm::degrees(glm::angle(arm->transform().localRotation())); }
  void run(float seconds, float dt = kFrame) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) engine.tick(dt);
  }
};

TEST(AnimationTest, EventsFireOnceAtTheirClipTimeForEverySpeedAndFrameLength) {
  struct Case {
    float speed;
    float dt;
  };
  for (const Case c :
       {Case{1.0f, kFrame}, Case{2.0f, kFrame}, Case{0.5f, kFrame}, Case{1.0f, 0.1f}, Case{3.0f, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dt " << c.dt);
    Figure f;
    f.anim->setSpeed("kick", c.speed);
    f.anim->play("kick");
    const double start = f.engine.time().time();
    f.run(1.0f / c.speed + 0.3f, c.dt);
    ASSERT_EQ(f.listener->count("_early"), 1);
    ASSERT_EQ(f.listener->count("_late"), 1);
    // Called in the first frame whose clip time reaches the event, never before it.
    for (const auto& [name, clipTime] : {std::pair{"_early", 0.25}, std::pair{"_late", 0.5}}) {
      for (const auto& call : f.listener->calls) {
        if (call.name != name) continue;
        const double played = (call.at - start) * c.speed;
        EXPECT_GE(played, clipTime - 1e-4);
        EXPECT_LT(played, clipTime + c.dt * c.speed + 1e-4);
      }
    }
    EXPECT_EQ(f.listener->calls.front().name, "_early");
  }
}

TEST(AnimationTest, OneBigFramePassingSeveralLoopsCallsTheEventForEachPass) {
  Figure f;
  f.anim->play("spin");
  f.engine.tick(0.1f);  // 2.5 plays of a 0.04 s loop: its event at 0.01, 0.05 and 0.09
  EXPECT_EQ(f.listener->count("_tick"), 3);
  EXPECT_TRUE(f.anim->isPlaying("spin"));
  EXPECT_NEAR(f.anim->normalizedTime("spin"), 2.5f, 1e-3f);
}

TEST(AnimationTest, ExtremeSpeedsNeitherHangNorPoseOutsideTheClip) {
  for (const float speed : {1e18f, std::numeric_limits<float>::max(), INFINITY, NAN}) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    Figure f;
    f.anim->setSpeed("spin", speed);
    EXPECT_TRUE(std::isfinite(f.anim->speed("spin")));
    f.anim->play("spin");
    f.run(0.1f, 0.05f);
    EXPECT_TRUE(f.anim->isPlaying("spin"));
    // Events are called for a bounded number of passes, and the arm stays within the clip.
    EXPECT_LE(f.listener->count("_tick"), 2 * 65);
    EXPECT_TRUE(std::isfinite(f.armYaw()));
    EXPECT_LE(f.armYaw(), 20.5f);
  }
}

TEST(AnimationTest, OnceClipStopsAtItsEndHoldingTheLastPose) {
  Figure f;
  f.anim->play("swing");
  f.run(0.5f);
  EXPECT_TRUE(f.anim->isPlaying("swing"));
  EXPECT_TRUE(f.anim->isPlaying());
  EXPECT_NEAR(f.anim->normalizedTime("swing"), 0.5f, 0.02f);
  f.run(0.55f);
  EXPECT_FALSE(f.anim->isPlaying("swing"));
  EXPECT_FALSE(f.anim->isPlaying());
  EXPECT_FLOAT_EQ(f.anim->normalizedTime("swing"), 0.0f);
  EXPECT_NEAR(f.armYaw(), 90.0f, 0.5f);
  // Played again after its end it starts over.
  f.anim->play("swing");
  f.engine.tick(kFrame);
  EXPECT_LT(f.armYaw(), 5.0f);
}

TEST(AnimationTest, ClampClipHoldsItsEndAndKeepsPlaying) {
  Figure f;
  f.anim->play("pose");
  f.run(1.0f);
  EXPECT_TRUE(f.anim->isPlaying("pose"));
  EXPECT_FLOAT_EQ(f.anim->normalizedTime("pose"), 1.0f);
  EXPECT_NEAR(f.armYaw(), 30.0f, 0.5f);
}

TEST(AnimationTest, PlayingTheClipThatPlaysGoesOnWhereItIs) {
  Figure f;
  f.anim->play("swing");
  f.run(0.5f);
  for (int i = 0; i < 6; ++i) {
    f.anim->play("swing");  // as a state that asks for its clip every frame does
    f.engine.tick(kFrame);
  }
  EXPECT_NEAR(f.anim->normalizedTime("swing"), 0.6f, 0.02f);
}

TEST(AnimationTest, CrossFadeMovesWeightLinearlyOverThreeTenthsOfASecond) {
  Figure f;
  f.anim->play("hold");
  f.run(0.2f);
  f.anim->crossFade("swing");
  struct Sample {
    float after;
    float swingWeight;
  };
  float elapsed = 0.0f;
  for (const Sample s : {Sample{0.1f, 1.0f / 3.0f}, Sample{0.15f, 0.5f}, Sample{0.25f, 5.0f / 6.0f}}) {
    // Asking again for the clip being faded in must not restart the fade.
    f.anim->crossFade("swing");
    f.run(s.after - elapsed);
    elapsed = s.after;
    EXPECT_NEAR(f.anim->weight("swing"), s.swingWeight, 0.02f) << "after " << s.after;
    EXPECT_NEAR(f.anim->weight("hold"), 1.0f - s.swingWeight, 0.02f) << "after " << s.after;
    EXPECT_TRUE(f.anim->isPlaying("hold"));
  }
  f.run(0.1f);
  EXPECT_FLOAT_EQ(f.anim->weight("swing"), 1.0f);
  EXPECT_FALSE(f.anim->isPlaying("hold"));
  EXPECT_TRUE(f.anim->isPlaying("swing"));
  // A fade time that is no number switches at once, like play().
  for (float bad : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity()}) {
    f.anim->crossFade("hold", bad);
    f.run(0.05f);
    EXPECT_FLOAT_EQ(f.anim->weight("hold"), 1.0f) << bad;
    EXPECT_FALSE(f.anim->isPlaying("swing")) << bad;
    f.anim->play("swing");
  }
}

TEST(AnimationTest, ClipFadingOutStillCallsTheEventsOfItsLastFadeStep) {
  Figure f;
  f.anim->play("kick");
  f.anim->crossFade("hold", 0.3f);
  f.run(0.5f, 0.1f);  // the kick's weight reaches 0 in the step that passes its event at 0.25
  EXPECT_FALSE(f.anim->isPlaying("kick"));
  EXPECT_EQ(f.listener->count("_early"), 1);
}

TEST(AnimationTest, CrossFadeBlendsFromThePoseHeldAfterStop) {
  Figure f;
  f.anim->play("pose");
  f.run(0.6f);  // arm at 30 degrees, clamped
  f.anim->stop();
  EXPECT_FALSE(f.anim->isPlaying());
  f.run(0.1f);
  EXPECT_NEAR(f.armYaw(), 30.0f, 0.5f);  // a stopped figure keeps its pose
  f.anim->crossFade("hold");
  f.run(0.15f);
  EXPECT_NEAR(f.armYaw(), 15.0f, 1.5f);  // half way from the held pose to rest
  f.run(0.2f);
  EXPECT_NEAR(f.armYaw(), 0.0f, 0.5f);
}

TEST(AnimationTest, EventAddedAtRunTimeFiresAndOneEqualToTheDataIsNotDoubled) {
  Figure f;
  f.anim->addEvent("kick", 0.5f, "_late");  // already in the clip data
  f.anim->addEvent("kick", 0.75f, "_early");
  f.anim->play("kick");
  f.run(1.2f);
  EXPECT_EQ(f.listener->count("_late"), 1);
  EXPECT_EQ(f.listener->count("_early"), 2);
}

TEST(AnimationTest, UnknownClipPlaysNothingAndIsLoggedOnce) {
  Figure f;
  EXPECT_FALSE(f.anim->play("nope"));
  EXPECT_FALSE(f.anim->crossFade("nope"));
  EXPECT_FALSE(f.anim->isPlaying());
  int lines = 0;
  for (const auto& l : f.engine.log().lines()) lines += l.find("\"nope\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// Adds components to its figure from an event, as a receiver that fits a prop would.
class Grower : public Component {
 public:
  void awake() override {
    registerReceiver("_early", [this] {
      for (int i = 0; i < 16; ++i) gameObject().addComponent<Component>();
    });
  }
};

TEST(AnimationTest, ReceiverAddingComponentsToTheFigureIsSafe) {
  Figure f;
  f.listener->gameObject().addComponent<Grower>();
  auto& after = f.listener->gameObject().addComponent<Listener>();  // called after the growth
  f.anim->play("kick");
  f.run(0.4f);
  EXPECT_EQ(f.listener->count("_early"), 1);
  EXPECT_EQ(after.count("_early"), 1);
}

TEST(AnimationTest, DisabledFigureStandsStillAndForgetsABoneDestroyedMeanwhile) {
  Figure f;
  f.anim->play("swing");
  f.run(0.2f);
  const float at = f.anim->normalizedTime("swing");
  f.anim->setEnabled(false);
  f.run(0.2f);
  EXPECT_FLOAT_EQ(f.anim->normalizedTime("swing"), at);
  f.engine.scene().destroy(*f.arm);
  f.engine.tick(kFrame);
  f.anim->setEnabled(true);
  f.run(0.2f);  // would pose the freed bone
  EXPECT_GT(f.anim->normalizedTime("swing"), at + 0.1f);
}

// A small state machine of the kind the players run: start a clip, then wait for it to end.
class Kicker : public Component {
 public:
  enum class State : std::int32_t { Idle, Kicking, Done };
  State state = State::Idle;
  int kickFrames = 0;
  void update() override {
    auto* anim = getComponent<Animation>();
    switch (state) {
      case State::Idle:
        anim->play("kick");
        state = State::Kicking;
        break;
      case State::Kicking:
        ++kickFrames;
        if (!anim->isPlaying("kick")) state = State::Done;
        break;
      case State::Done:
        break;
    }
  }
};

TEST(AnimationTest, StateMachineWaitingOnIsPlayingLeavesWhenTheClipEnds) {
  Figure f;
  Kicker* k = nullptr;
  f.engine.loadSceneNow([&](Scene& s) {
    ClipLibrary clips;
    std::string error;
    ASSERT_TRUE(parseClipLibrary(kClips, clips, error));
    GameObject& root = s.createObject("kicker");
    s.createObject("Arm", &root);
    root.addComponent<Animation>().addClips(clips);
    k = &root.addComponent<Kicker>();
    root.getComponent<Animation>()->setSpeed("kick", 2.0f);
  });
  f.run(1.0f);
  EXPECT_EQ(k->state, Kicker::State::Done);
  // A 1 s clip at speed 2: started in frame 1, ends in frame 30, seen ended in frame 31.
  EXPECT_EQ(k->kickFrames, 30);
}

TEST(AnimationTest, ClipFileFaultsAreReported) {
  struct Case {
    const char* xml;
    const char* fault;
  };
  for (const Case c :
       {Case{"<clips><clip name=\"a\" length=\"0\"/></clips>", "length"},
        Case{"<clips><clip name=\"a\" length=\"1\" wrap=\"pingpong\"/></clips>", "wrap"},
        Case{"<clips><clip name=\"a\" length=\"1\"><track bone=\"b\"/></clip></clips>", "keys"},
        Case{"<clips><clip name=\"a\" length=\"1\"><event t=\"0.1\"/></clip></clips>", "receiver"},
        Case{"<clips><clip name=\"a\" length=\"inf\"/></clips>", "infinite length"},
        Case{"<clips><clip name=\"a\" length=\"nan\"/></clips>", "length not a number"},
        Case{"<clips><clip name=\"a\" length=\"1\"><track bone=\"b\"><key t=\"nan\"/></track></clip></clips>",
             "key time"},
        Case{"<clips><clip name=\"a\" length=\"1\"><event t=\"inf\" receiver=\"_x\"/></clip></clips>", "event time"},
        Case{"<clips><clip", "parse"}}) {
    ClipLibrary clips;
    std::string error;
    EXPECT_FALSE(parseClipLibrary(c.xml, clips, error)) << c.fault;
    EXPECT_FALSE(error.empty()) << c.fault;
  }
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// With no picture wanted, a figure poses only the bones kept posed and the bones above them;
// clip time and events go on the same, and a picture wanted again poses everything.
TEST(AnimationTest, WithoutPosesOnlyKeptBonesAndTheirParentsMoveWhileEventsGoOn) {
  constexpr const char* kTwoArms = R"(<clips>
    <clip name="kick" length="1" wrap="once">
      <track bone="Arm"><key t="0" rot="0 0 0"/><key t="1" rot="0 40 0"/></track>
      <track bone="Hand"><key t="0" rot="0 0 0"/><key t="1" rot="0 20 0"/></track>
      <track bone="Leg"><key t="0" rot="0 0 0"/><key t="1" rot="0 60 0"/></track>
      <event t="0.5" receiver="_late"/>
    </clip>
  </clips>)";
  for (const bool wanted : {false, true}) {
    SCOPED_TRACE(wanted);
    Engine engine;
    engine.setPicturesDrawn(wanted);
    ClipLibrary clips;
    std::string error;
    ASSERT_TRUE(parseClipLibrary(kTwoArms, clips, error)) << error;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    GameObject* leg = nullptr;
    Animation* anim = nullptr;
    Listener* listener = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      GameObject& root = s.createObject("figure");
      arm = &s.createObject("Arm", &root);
      hand = &s.createObject("Hand", arm);
      leg = &s.createObject("Leg", &root);
      anim = &root.addComponent<Animation>();
      anim->addClips(clips);
      listener = &root.addComponent<Listener>();
    });
    anim->keepPosed(*hand);
    anim->play("kick");
    for (int i = 0; i < 45; ++i) engine.tick(kFrame);
    anim->pose();  // without pictures the kept bones take their pose when asked
    auto yaw = [](const GameObject* o) { return glm::degrees(glm::angle(o->transform().localRotation())); };
    EXPECT_GT(yaw(hand), 5.0f);
    EXPECT_GT(yaw(arm), 10.0f);  // above the hand: posed with it
    EXPECT_EQ(yaw(leg) > 10.0f, wanted);
    EXPECT_EQ(listener->count("_late"), 1);
    EXPECT_NEAR(anim->normalizedTime("kick"), 0.75f, 0.01f);
  }
}

// Kept bones posed only when asked for stand exactly where posing them every step puts them,
// also across cross-fades started from a blend (which start from the pose of the moment).
TEST(AnimationTest, KeptBonesAskedForLateStandWherePosingEveryStepPutsThem) {
  constexpr const char* kLoops = R"(<clips>
    <clip name="a" length="0.7" wrap="loop">
      <track bone="Arm"><key t="0" rot="0 0 0"/><key t="0.35" rot="10 50 0"/><key t="0.7" rot="0 0 0"/></track>
      <track bone="Hand"><key t="0" rot="0 0 0" pos="0 0 0"/><key t="0.7" rot="0 0 70" pos="0 0.3 0"/></track>
    </clip>
    <clip name="b" length="0.5" wrap="loop">
      <track bone="Arm"><key t="0" rot="0 -30 0"/><key t="0.5" rot="20 30 0"/></track>
      <track bone="Hand"><key t="0" rot="40 0 0"/><key t="0.25" rot="0 0 0"/><key t="0.5" rot="40 0 0"/></track>
    </clip>
  </clips>)";
  ClipLibrary clips;
  std::string error;
  ASSERT_TRUE(parseClipLibrary(kLoops, clips, error)) << error;
  struct Figure {
    Engine engine;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    Animation* anim = nullptr;
  };
  Figure every;  // a picture drawn: every bone posed every step
  Figure asked;  // no picture: the kept bones posed when asked
  asked.engine.setPicturesDrawn(false);
  for (Figure* f : {&every, &asked}) {
    f->engine.loadSceneNow([&](Scene& s) {
      GameObject& root = s.createObject("figure");
      f->arm = &s.createObject("Arm", &root);
      f->hand = &s.createObject("Hand", f->arm);
      f->anim = &root.addComponent<Animation>();
      f->anim->addClips(clips);
    });
    f->anim->keepPosed(*f->hand);
    f->anim->play("a");
  }
  // frame -> what happens before it: a cross-fade, a play, or a look at the hand
  const std::vector<std::pair<int, std::string>> script = {
      {10, "look"}, {20, "fade b"}, {27, "fade a"}, {28, "look"}, {40, "look"}, {55, "play b"},
      {56, "look"}, {70, "fade a"}, {71, "fade b"}, {90, "look"}, {119, "look"}};
  std::size_t next = 0;
  for (int frame = 0; frame < 120; ++frame) {
    for (; next < script.size() && script[next].first == frame; ++next) {
      const std::string& what = script[next].second;
      SCOPED_TRACE(what + " at frame " + std::to_string(frame));
      if (what == "look") {
        asked.anim->pose();
        EXPECT_EQ(asked.hand->transform().localRotation(), every.hand->transform().localRotation());
        EXPECT_EQ(asked.hand->transform().localPosition(), every.hand->transform().localPosition());
        EXPECT_EQ(asked.arm->transform().localRotation(), every.arm->transform().localRotation());
        EXPECT_NE(asked.hand->transform().localRotation(), quat(1.0f, 0.0f, 0.0f, 0.0f));
      } else {
        for (Figure* f : {&every, &asked}) {
          if (what[0] == 'f')
            f->anim->crossFade(what.substr(5), 0.3f);
          else
            f->anim->play(what.substr(5));
        }
      }
    }
    every.engine.tick(kFrame);
    asked.engine.tick(kFrame);
  }
}

}  // namespace
}  // namespace pa
