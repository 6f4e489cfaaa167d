#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/Gol.h"
#include "presentation/Slizg.h"
#include "scenes/MatchPrefabs.h"

namespace pa::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A banner and the goal call that watches it.
struct GolFixture : testing::Test {
  Engine engine;
  GameObject* banner = nullptr;
  Gol* call = nullptr;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.loadSceneNow([&](Scene& s) {
      banner = &s.createObject("banner");
      banner->setActive(false);
      GameObject& o = s.createObject("call");
      o.addComponent<AudioSource>();
      call = &o.addComponent<Gol>();
      call->gol = banner;
      call->gol1 = AudioClip::make("gol1", 1.5f);
      call->gol2 = AudioClip::make("gol2", 1.5f);
      call->gol3 = AudioClip::make("gol3", 1.5f);
    });
    run(1);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  NullAudioBackend& sounds() { return static_cast<NullAudioBackend&>(audioBackend(engine)); }
};

TEST_F(GolFixture, GoalsInARowAlternateTheFirstTwoCallsAndEachBannerGoesAfterThreeSeconds) {
  std::vector<std::string> calls;
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    sounds().clear();
    banner->setActive(true);
    // Shown until the call takes it down: one call however many routines the frames start.
    int frames = 0;
    while (banner->activeSelf() && frames < 600) {
      run(1);
      ++frames;
    }
    EXPECT_EQ(frames, 181);  // 3 s (180 frames) after the frame that first saw it
    ASSERT_EQ(sounds().plays().size(), 1u);
    calls.push_back(sounds().plays()[0].clip);
    EXPECT_FLOAT_EQ(sounds().plays()[0].volume, 0.7f);
    run(240);  // the routines started while it showed run out before the next goal
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"gol1", "gol2", "gol1"}));
}

TEST_F(GolFixture, ABannerShownForOneFrameStillGetsItsCallAndComesDownThreeSecondsLater) {
  banner->setActive(true);
  run(1);
  EXPECT_EQ(sounds().count("gol1"), 1);
  // Shown again by the goal in the next frame, as a banner left up would be.
  run(178);
  EXPECT_TRUE(banner->activeSelf());
  run(2);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(call->act, 1.0f);
  EXPECT_EQ(call->wstrzymacz1, 0.0f);
}

TEST(SkidMarkTest, ASlidersMarkLiesFlatAlongTheSlideAndGoesAfterItsPersistTime) {
  Engine engine;
  engine.log().setEcho(false);
  registerMatchPrefabs(engine);
  engine.loadSceneNow([](Scene& s) { s.createObject("pitch"); });
  engine.tick(kFrame);
  // A slider heading along +x, leaning into the slide.
  GameObject* mark = engine.scene().instantiate("slizg", {3.0f, 0.9f, 2.0f}, eulerToQuat({25.0f, 90.0f, 10.0f}));
  ASSERT_NE(mark, nullptr);
  auto* slizg = mark->getComponent<Slizg>();
  ASSERT_NE(slizg, nullptr);
  EXPECT_EQ(slizg->m_PersistTime, kSkidMarkSeconds);
  const Transform& t = mark->transform();
  EXPECT_NEAR(glm::length(t.up() - vec3(0, 1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(t.forward() - vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(t.position().x, 3.0f, 1e-6f);
  EXPECT_NEAR(t.position().z, 2.0f, 1e-6f);
  EXPECT_LT(t.position().y, 0.1f);  // on the grass, under the slider
  ASSERT_EQ(mark->children().size(), 1u);
  EXPECT_NE(mark->children().front()->getComponent<MeshRenderer>(), nullptr);

  // Gone m_PersistTime after its first frame, though it asks again every frame.
  const int frames = static_cast<int>(kSkidMarkSeconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  bool present = false;
  for (const auto& o : engine.scene().objects()) present = present || o.get() == mark;
  EXPECT_TRUE(present);
  engine.tick(kFrame);
  for (const auto& o : engine.scene().objects()) EXPECT_NE(o.get(), mark);
}

// A mark on the grass, not a board: a picture clear at every edge with paint in its middle,
// full for a while after the slide, then thinning to nothing by the time it goes.
TEST(SkidMarkTest, TheMarkIsASoftEdgedPictureThatFadesBeforeItGoes) {
  Engine engine;
  engine.log().setEcho(false);
  registerMatchPrefabs(engine);
  engine.loadSceneNow([](Scene& s) { s.createObject("pitch"); });
  engine.tick(kFrame);
  GameObject* mark = engine.scene().instantiate("slizg", {0.0f, 0.5f, 0.0f}, quat(1.0f, 0.0f, 0.0f, 0.0f));
  ASSERT_NE(mark, nullptr);
  const auto* look = mark->children().front()->getComponent<MeshRenderer>();
  ASSERT_TRUE(look && look->material && look->material->mainTexture);
  EXPECT_TRUE(look->material->transparent());
  const Texture& pic = *look->material->mainTexture;
  auto alpha = [&](int x, int y) { return pic.rgba[static_cast<std::size_t>((y * pic.width + x) * 4 + 3)]; };
  int edge = 0, middle = 0;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const bool border = x == 0 || y == 0 || x == pic.width - 1 || y == pic.height - 1;
      if (border) edge = std::max<int>(edge, alpha(x, y));
      if (!border) middle = std::max<int>(middle, alpha(x, y));
    }
  }
  EXPECT_LT(edge, 8);
  EXPECT_GT(middle, 160);

  struct Case {
    float share;      // of the mark's life
    float low, high;  // the paint's alpha
  };
  const Case cases[] = {{0.1f, 0.85f, 1.0f}, {0.35f, 0.85f, 1.0f}, {0.7f, 0.3f, 0.6f}, {0.97f, 0.0f, 0.06f}};
  int frame = 0;
  float last = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    for (; frame < static_cast<int>(c.share * kSkidMarkSeconds * 60.0f); ++frame) engine.tick(kFrame);
    const float a = look->material->getColor().w;
    EXPECT_GE(a, c.low);
    EXPECT_LE(a, c.high);
    EXPECT_LE(a, last);
    last = a;
  }
}

}  // namespace
}  // namespace pa::test
