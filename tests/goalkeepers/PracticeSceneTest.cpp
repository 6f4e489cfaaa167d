/*
 * Runs the registered practice scene for 26 simulated seconds, holding one arrow and then the
 * other, and checks the camera's resting place and the recorded event lines.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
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
  for (const Case& c : {Case{"left", CameraMovement::kLeftmost}, Case{"right", CameraMovement::kRightmost}}) {
    SCOPED_TRACE(c.key);
    engine.input().setButton(c.key, true);  // a held arrow settles near 6.7 units/s: 13 s cross the range
    for (int i = 0; i < 780; ++i) engine.tick(1.0f / 60.0f);
    engine.input().setButton(c.key, false);
    // Exact equality needs the camera to stop on the limit itself; coming to rest merely close to
    // it fails.
    EXPECT_EQ(camera->transform().position().x, c.stopsAt);
  }
  bool dived = false;
  // Recording began before the scene loaded, so one scan covers both slides, and a single dive in
  // either is enough.
  for (const auto& line : engine.events().lines()) {
    dived = dived || line.find("\"event\":\"dive\"") != std::string::npos;
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
  }
  EXPECT_TRUE(dived);
}

}  // namespace
}  // namespace pa::test
