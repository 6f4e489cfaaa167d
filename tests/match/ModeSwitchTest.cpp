#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "match/Ball.h"
#include "match/GlobalControl.h"
#include "match/MatchFixture.h"
#include "match/RotateSelector.h"
#include "match/globalnyzmieniacz.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"

namespace pa::test {
namespace {

// GlobalControl, a mode marker and the switch that shows it.
// A fresh engine for each build, as GlobalControl outlives its scenes.
struct SwitchFixture : testing::Test {
  std::unique_ptr<Engine> owned;
  GameObject* marker = nullptr;
  globalnyzmieniacz* sw = nullptr;

  Engine& engine() { return *owned; }
  void build(float mode, bool markerShown) {
    owned = std::make_unique<Engine>();
    engine().log().setEcho(false);
    engine().events().setRecord(true);
    engine().loadSceneNow([&](Scene& s) {
      s.createObject("GlobalObject").addComponent<GlobalControl>().zmieniacztrybu = mode;
      marker = &s.createObject("TwoPlayersMode");
      marker->setActive(markerShown);
      GameObject& o = s.createObject("Mode Switch");
      o.addComponent<AudioSource>();
      sw = &o.addComponent<globalnyzmieniacz>();
      sw->zmieniaczyk = marker;
      sw->monety = AudioClip::make("coin", 0.5f);
    });
  }
};

TEST_F(SwitchFixture, TheModeShowsOrHidesTheMarkerAndAnUnchosenModeLeavesIt) {
  struct Case {
    float mode;
    bool before;
    bool after;
    const char* told;  // the mode event, or "" for none
  };
  const Case cases[] = {
      {-1.0f, false, true, R"("players":2)"},
      {1.0f, true, false, R"("players":1)"},
      {1.0f, false, false, ""},
      {0.0f, true, true, ""},
      {0.0f, false, false, ""},
      {-1.0f, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.before);
    build(c.mode, c.before);
    // Already as the mode says when the scene's objects start, before any frame.
    EXPECT_EQ(marker->activeSelf(), c.after);
    engine().tick(1.0f / 60.0f);
    EXPECT_EQ(marker->activeSelf(), c.after);
    int told = 0;
    std::string line;
    for (const auto& l : engine().events().lines()) {
      if (l.find("\"event\":\"mode\"") == std::string::npos) continue;
      ++told;
      line = l;
    }
    EXPECT_EQ(told, *c.told ? 1 : 0);
    if (*c.told) {
      EXPECT_NE(line.find(c.told), std::string::npos) << line;
    }
  }
}

TEST_F(SwitchFixture, ACoinDuringAMatchIsACreditWithItsSoundAndTheNextWaitsASecond) {
  build(1.0f, false);
  Engine& e = engine();
  e.tick(1.0f / 60.0f);
  auto& sounds = static_cast<NullAudioBackend&>(audioBackend(e));
  e.input().setAxis("Horizontal", 1.0f);
  for (int i = 0; i < 30; ++i) e.tick(1.0f / 60.0f);  // held: one coin
  EXPECT_EQ(sw->licznik, 1.0f);
  EXPECT_EQ(GlobalControl::Instance(e)->licznik, 1.0f);
  EXPECT_EQ(sounds.count("coin"), 1);
  int told = 0;  // every clip an audio source plays is in the event log
  for (const auto& l : e.events().lines()) told += l.find(R"("event":"sound","clip":"coin")") != std::string::npos;
  EXPECT_EQ(told, 1);
  for (int i = 0; i < 40; ++i) e.tick(1.0f / 60.0f);  // past the second: the next counts
  EXPECT_EQ(sw->licznik, 2.0f);
  e.input().setAxis("Horizontal", 0.4f);
  for (int i = 0; i < 90; ++i) e.tick(1.0f / 60.0f);
  EXPECT_EQ(sw->licznik, 2.0f);
}

TEST_F(MatchFixture, PersonTwosMarkerShowsFromTheFirstFrameOfATwoPersonMatchOnly) {
  engine.scenes().add(92, "TwoPlayerMatch", [](Scene& s) { buildMatchScene(s, true); });
  struct Case {
    int scene;
    bool two;
  };
  for (const Case c : {Case{2, false}, Case{92, true}}) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(engine.loadSceneNow(c.scene));
    engine.tick(kFrame);
    Ball* ball = engine.scene().findObjectOfType<Ball>();
    GameObject* second = engine.scene().findWithTag("PlayerSelected2");
    EXPECT_EQ(second != nullptr, c.two);
    EXPECT_EQ(ball->blobPlayerSelected2 != nullptr, c.two);
    EXPECT_NE(engine.scene().findWithTag("PlayerSelected"), nullptr);
    if (c.two) {
      // It rides under person 2's player once play picks one.
      run(120);
      ASSERT_NE(ball->inputPlayer2, nullptr);
      const vec3 d = second->transform().position() - ball->inputPlayer2->transform().position();
      EXPECT_LT(std::hypot(d.x, d.z), 0.01f);
    }
    // The one-person scene that follows takes the mode GlobalControl holds: back to one.
    GlobalControl::Instance(engine)->zmieniacztrybu = 1.0f;
  }
}

TEST_F(MatchFixture, ASelectorPointsAlongItsSidesStickInTheCamerasAxesAndKeepsItWhenReleased) {
  // Two people: both markers are out and turning.
  engine.scenes().add(92, "TwoPlayerMatch", [](Scene& s) { buildMatchScene(s, true); });
  ASSERT_TRUE(engine.loadSceneNow("TwoPlayerMatch"));
  core = engine.scene().findObjectOfType<CoreGame>();
  ASSERT_NE(core, nullptr);
  run(2);
  Ball* ball = core->Ball;
  const vec3 camForward = core->transform().forward();
  const vec3 flatForward = glm::normalize(vec3(camForward.x, 0.0f, camForward.z));
  const vec3 flatRight = glm::normalize(vec3(core->transform().right().x, 0.0f, core->transform().right().z));
  struct Case {
    float h, v;
    vec3 along;
  };
  const Case cases[] = {
      {0.0f, 1.0f, flatForward},
      {1.0f, 0.0f, flatRight},
      {0.0f, 0.0f, flatRight},  // released: as it was
      {-1.0f, 0.0f, -flatRight},
  };
  // Each side's marker follows its own stick; the other stick points back, where no case does.
  struct Side {
    const char* tag;
    bool second;
    float* h;
    float* v;
    float* otherV;
  };
  const Side sides[] = {{"PlayerSelected", false, &ball->fHorizontal, &ball->fVertical, &ball->fVertical1},
                        {"PlayerSelected2", true, &ball->fHorizontal1, &ball->fVertical1, &ball->fVertical}};
  for (const Side& side : sides) {
    Component* sel = side.second ? static_cast<Component*>(engine.scene().findObjectOfType<RotateSelector1>())
                                 : engine.scene().findObjectOfType<RotateSelector>();
    ASSERT_NE(sel, nullptr) << side.tag;
    EXPECT_EQ(sel->gameObject().tag(), side.tag);
    GameObject* model = sel->gameObject().children().front();
    for (const Case& c : cases) {
      SCOPED_TRACE(side.tag);
      SCOPED_TRACE(c.h);
      SCOPED_TRACE(c.v);
      // Set after the ball read the input, as the frame's selector sees them.
      ball->fHorizontal = ball->fHorizontal1 = 0.0f;
      *side.otherV = -1.0f;
      *side.h = c.h;
      *side.v = c.v;
      sel->update();
      EXPECT_LT(glm::length(model->transform().forward() - c.along), 0.02f);
      EXPECT_NEAR(model->transform().up().y, 1.0f, 1e-3f);  // the model lies flat
    }
  }
}

}  // namespace
}  // namespace pa::test
