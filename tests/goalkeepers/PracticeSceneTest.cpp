/*
 * Runs the practice scene in a real engine, with no window, and checks it in two ways. The first
 * test holds the arrow buttons for many frames, then searches the recorded events for a dive. The
 * second loads the stadium and the practice scene in turn, copies the ball's and dive trigger's
 * settings out of each, and compares them.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "presentation/CameraMovement.h"
#include "scenes/SceneTable.h"

namespace pa::test {
namespace {

TEST(PracticeScene, ShotsMakeTheKeeperDiveWhileTheArrowsSlideTheCamera) {
  Engine engine(7);
  engine.log().setEcho(false);
  engine.events().setRecord(true);
  registerScenes(engine);
  ASSERT_TRUE(engine.loadSceneNow("KeeperPractice"));
  EXPECT_EQ(engine.scenes().currentIndex(), 91);
  auto* camera = engine.scene().findObjectOfType<CameraMovement>();
  ASSERT_NE(camera, nullptr);
  struct Case {
    const char* key;
    float stopsAt;
  };
  // The order matters: the left run ends at the leftmost point, so the right run has to cross the
  // whole range.
  for (const Case& c : {Case{"left", CameraMovement::kLeftmost}, Case{"right", CameraMovement::kRightmost}}) {
    SCOPED_TRACE(c.key);
    engine.input().setButton(c.key, true);  // a held arrow settles near 6.7 units/s: 13 s cross the range
    // 780 frames at 60 per second are the 13 s named above, enough for about 87 units at the
    // settled speed.
    for (int i = 0; i < 780; ++i) engine.tick(1.0f / 60.0f);
    engine.input().setButton(c.key, false);
    // Exact equality works because the camera must stop on the limit itself; one still moving or
    // slightly past it fails.
    EXPECT_EQ(camera->transform().position().x, c.stopsAt);
  }
  bool dived = false;
  // Covers the events of both slides. The test itself never shoots, so a dive has to come from the
  // scene's own shots.
  for (const auto& line : engine.events().lines()) {
    dived = dived || line.find("\"event\":\"dive\"") != std::string::npos;
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
  }
  EXPECT_TRUE(dived);
}

// The drill is only worth its name when the keeper faces the match's ball on the match's layers.
TEST(PracticeScene, TheBallAndTheKeepersDiveTriggerAreTheMatchs) {
  // Plain copies of the settings, so they outlive the engine that makeOf() destroys on return.
  struct Make {
    std::string layer;
    float radius, bounce, mass, drag, angularDrag;
    std::string diveLayer;
    bool diveMeetsFigures, diveMeetsBall, pitchMeetsFigures;
  };
  auto makeOf = [](const char* sceneName) {
    Engine engine(7);
    engine.log().setEcho(false);
    registerScenes(engine);
    EXPECT_TRUE(engine.loadSceneNow(sceneName));
    Scene& scene = engine.scene();
    GameObject* ball = scene.find("Ball");
    GameObject* dive = scene.find("Visiting Keeper Dive Trigger");
    EXPECT_NE(ball, nullptr);
    EXPECT_NE(dive, nullptr);
    // ASSERT cannot be used in a function that returns a value, so the null case leaves by hand;
    // the EXPECTs above have already failed the test.
    if (!ball || !dive) return Make{};
    auto& body = *ball->getComponent<Rigidbody>();
    auto& physics = scene.system<PhysicsWorld>();
    // Filled by position: five neighbouring fields are floats, so a swapped pair would still
    // compile.
    return Make{ball->layer(),
                ball->getComponent<SphereCollider>()->radius(),
                ball->getComponent<SphereCollider>()->bounciness(),
                body.mass(),
                body.drag(),
                body.angularDrag(),
                dive->layer(),
                physics.layersCollide(dive->layer(), "Default"),
                physics.layersCollide(dive->layer(), ball->layer()),
                physics.layersCollide("Pitch", "Default")};
  };
  const Make match = makeOf("Stadium1");
  const Make practice = makeOf("KeeperPractice");
  EXPECT_EQ(practice.layer, match.layer);
  EXPECT_EQ(practice.radius, match.radius);
  EXPECT_EQ(practice.bounce, match.bounce);
  EXPECT_EQ(practice.mass, match.mass);
  EXPECT_EQ(practice.drag, match.drag);
  EXPECT_EQ(practice.angularDrag, match.angularDrag);
  EXPECT_EQ(practice.diveLayer, match.diveLayer);
  // Fixed answers here, since two scenes sharing the same wrong layer table would pass a
  // comparison with each other.
  EXPECT_FALSE(practice.diveMeetsFigures);
  EXPECT_TRUE(practice.diveMeetsBall);
  EXPECT_FALSE(practice.pitchMeetsFigures);
  EXPECT_FALSE(match.diveMeetsFigures);
}

}  // namespace
}  // namespace pa::test
