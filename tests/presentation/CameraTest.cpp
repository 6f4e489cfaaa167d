#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "presentation/Camerawork.h"
#include "presentation/LevelHorizon.h"
#include "presentation/MyCamera.h"

namespace pa::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A camera carrying a controller that only holds the state, a ball and a player to hold it.
struct FollowCameraFixture : testing::Test {
  Engine engine;
  CoreGame* core = nullptr;
  MyCamera* cam = nullptr;
  Ball* ball = nullptr;
  GameObject* holder = nullptr;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.loadSceneNow([&](Scene& s) {
      GameObject& b = s.createObject("Ball");
      ball = &b.addComponent<Ball>();
      ball->setEnabled(false);
      holder = &s.createObject("Home 3");
      GameObject& c = s.createObject("Main Camera");
      core = &c.addComponent<CoreGame>();
      core->setEnabled(false);  // the state is set by the test
      cam = &c.addComponent<MyCamera>();
      cam->Ball = ball;
      cam->targetOffsetPos = {-17.0f, 10.0f, 0.0f};
    });
    engine.tick(kFrame);
  }
};

TEST_F(FollowCameraFixture, FollowsTheBallOrItsHolderInsideItsBoundsAndEasesItsAim) {
  using S = CoreGame::InGameState;
  const vec3 off{-17.0f, 10.0f, 0.0f};
  struct Case {
    const char* what;
    S state;
    vec3 camera;  // where the camera is before the frame
    vec3 ballAt;
    bool held;     // the holder stands at the ball's spot plus (1, 0, 0)
    vec3 clamped;  // the camera after its bounds, before the step
    bool moves;
  };
  const Case cases[] = {
      {"loose ball in play", S::PLAYING, {-12, 10, 2}, {5, 0.25f, 3}, false, {-12, 10, 2}, true},
      {"held ball", S::PLAYING, {-12, 10, 2}, {5, 0.25f, 3}, true, {-12, 10, 2}, true},
      {"beyond x = 10 and z = 15", S::PLAYING, {14, 10, 20}, {8, 0.25f, 25}, false, {10, 10, 15}, true},
      {"below z = -15, no lower bound on x", S::PLAYING, {-40, 9, -22}, {-18, 0.25f, -28}, true, {-40, 9, -15}, true},
      {"before the keeper's restart", S::PREPARE_TO_KICK_OFF, {-17, 10, 0}, {0, 0.25f, -28}, true, {-17, 10, 0}, true},
      {"goal celebration", S::GOAL, {14, 10, 20}, {5, 0.25f, 3}, false, {14, 10, 20}, false},
      {"before the goal", S::PRE_GOAL, {-12, 10, 2}, {5, 0.25f, 3}, true, {-12, 10, 2}, false},
      {"kick-off", S::KICK_OFF, {-12, 10, 2}, {5, 0.25f, 3}, false, {-12, 10, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vec3 aimBefore{1.0f, 0.0f, -2.0f};
    cam->oldTarget = aimBefore;
    core->state = c.state;
    cam->transform().setPosition(c.camera);
    ball->transform().setPosition(c.ballAt);
    holder->transform().setPosition(c.ballAt + vec3(1, 0, 0));
    ball->owner = c.held ? holder : nullptr;
    engine.tick(kFrame);
    const vec3 p = cam->transform().position();
    if (!c.moves) {
      EXPECT_LT(glm::length(p - c.camera), 1e-5f);
      EXPECT_EQ(cam->oldTarget, aimBefore);
      continue;
    }
    const vec3 target = c.held ? c.ballAt + vec3(1, 0, 0) : c.ballAt;
    EXPECT_EQ(cam->target, c.held ? holder : &ball->gameObject());
    EXPECT_EQ(cam->hasOwner, c.held);
    EXPECT_LT(glm::length(cam->oldPos - c.clamped), 1e-5f);
    EXPECT_LT(glm::length(p - (c.clamped + (target + off - c.clamped) * 0.1f)), 1e-4f);
    const vec3 aim = aimBefore + (target - aimBefore) * (c.held ? 0.03f : 0.06f);
    EXPECT_LT(glm::length(cam->oldTarget - aim), 1e-5f);
    EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(aim - p)), 0.9999f);
  }
}

TEST_F(FollowCameraFixture, StandsStillWithoutABallAndTellsWhenItFollowsSomethingElse) {
  core->state = CoreGame::InGameState::PLAYING;
  cam->Ball = nullptr;
  cam->transform().setPosition({-5, 10, 0});
  engine.tick(kFrame);
  EXPECT_EQ(cam->transform().position(), vec3(-5, 10, 0));
  cam->Ball = ball;
  engine.tick(kFrame);  // the ball, as before
  engine.events().clear();
  ball->owner = holder;
  engine.tick(kFrame);
  engine.tick(kFrame);
  ball->owner = nullptr;
  engine.tick(kFrame);
  std::vector<std::string> told;
  for (const auto& l : engine.events().lines()) {
    if (l.find("camera_target") != std::string::npos) told.push_back(l.substr(l.find("\"object\"")));
  }
  EXPECT_EQ(told, (std::vector<std::string>{R"("object":"Home 3"})", R"("object":"Ball"})"}));
}

// The overhead rig over a ball, and its two tilted views while a banner shows.
struct CameraworkFixture : testing::Test {
  Engine engine;
  Camerawork* work = nullptr;
  GameObject* rig = nullptr;
  GameObject* ballObj = nullptr;
  GameObject* banner1 = nullptr;
  GameObject* banner2 = nullptr;

  void build(float speed, const vec3& pozycja) {
    engine.log().setEcho(false);
    engine.loadSceneNow([&](Scene& s) {
      ballObj = &s.createObject("Ball");
      ballObj->transform().setPosition({3.0f, 0.25f, 20.0f});
      banner1 = &s.createObject("Home Goal Banner");
      banner2 = &s.createObject("Visitors Goal Banner");
      banner1->setActive(false);
      banner2->setActive(false);
      rig = &s.createObject("Goal View");
      work = &rig->addComponent<Camerawork>();
      work->kamera = rig;
      work->pilka = ballObj;
      work->golsrodek1 = banner1;
      work->golsrodek2 = banner2;
      work->speed = speed;
      work->pozycja = pozycja;
    });
    engine.tick(kFrame);
  }
};

TEST_F(CameraworkFixture, HangsOverTheBallAndSwingsToEachEndWhileItsBannerShows) {
  build(5900000256.0f, {0, 0, 0});
  // With the default speed the blend stays at 0: straight above the ball, looking down.
  EXPECT_LT(glm::length(rig->transform().position() - vec3(3.0f, 18.75f, 20.0f)), 1e-4f);
  EXPECT_LT(glm::length(rig->transform().forward() - vec3(0, -1, 0)), 1e-4f);
  // A banner puts the rig on the overhead point (the ball clamped into the view's box) with the
  // tilted view's angles: down 52 degrees toward +z for the first, toward -z for the second.
  struct Case {
    GameObject** banner;
    vec3 forward;
  };
  const float d = glm::radians(52.0f);
  const Case cases[] = {{&banner1, {0.0f, -std::sin(d), std::cos(d)}}, {&banner2, {0.0f, -std::sin(d), -std::cos(d)}}};
  for (const Case& c : cases) {
    (*c.banner)->setActive(true);
    engine.tick(kFrame);
    EXPECT_LT(glm::length(rig->transform().position() - vec3(-2.0f, 18.75f, 0.7f)), 1e-4f);
    EXPECT_LT(glm::length(rig->transform().forward() - c.forward), 1e-4f);
    (*c.banner)->setActive(false);
  }
}

TEST_F(CameraworkFixture, AVanishingDivisorLeavesTheBlendAtZero) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float speed;
    vec3 pozycja;  // journeyLength is the ball's distance to it
    float blend;   // after 2 s
  };
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0.0f},               // speed 0
      {1e-12f, {3.0f, 0.25f, 36.0f}, 0.0f},  // a divisor next to nothing
      {1.0f, {3.0f, 0.25f, 20.0f}, 0.0f},    // the ball on the reference point: length 0
      {inf, {0, 0, 0}, 0.0f},                // not a number in the end
      {0.25f, {3.0f, 0.25f, 36.0f}, 0.5f},   // 2 s / 0.25 / 16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    build(c.speed, c.pozycja);
    for (int i = 0; i < 120; ++i) engine.tick(kFrame);
    EXPECT_NEAR(work->blend(), c.blend, 0.01f);
    EXPECT_TRUE(std::isfinite(rig->transform().position().y));
  }
}

TEST(LevelHorizonTest, ACameraUnderARolledRigKeepsTheWorldsUpAsItsUp) {
  Engine engine;
  GameObject* rig = nullptr;
  GameObject* lens = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    rig = &s.createObject("rig");
    lens = &s.createObject("lens", rig);
    lens->addComponent<LevelHorizon>();
  });
  rig->transform().setEulerAngles(Camerawork::kTilt1);
  engine.tick(kFrame);
  EXPECT_LT(glm::length(lens->transform().forward() - rig->transform().forward()), 1e-4f);
  EXPECT_NEAR(glm::dot(lens->transform().right(), kUp), 0.0f, 1e-4f);
  EXPECT_GT(lens->transform().up().y, 0.5f);
}

}  // namespace
}  // namespace pa::test
