#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/Ball.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "players/AutoPlay.h"
#include "presentation/ProgressBarBehaviour.h"
#include "scenes/MatchScreen.h"
#include "scenes/SceneTable.h"

namespace pa::test {
namespace {

struct Picture {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // Colour 0..1 at a pixel counted from the top left.
  vec3 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  int count(int x0, int y0, int x1, int y1, bool (*pred)(const vec3&)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += pred(at(x, y));
    }
    return n;
  }
};

bool white(const vec3& c) {
  return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
}
bool dark(const vec3& c) {
  return c.x < 0.2f && c.y < 0.2f && c.z < 0.2f;
}
bool blue(const vec3& c) {
  return c.z > c.x + 0.3f && c.z > c.y + 0.1f;
}
bool red(const vec3& c) {
  return c.x > c.y + 0.3f && c.x > c.z + 0.3f;
}

// A seeded match at 1280x720 offscreen, the bot in person 1's seat, after 10 s of play.
struct MatchPicture : testing::Test {
  Engine engine{12};
  std::shared_ptr<WindowSystem> window;

  void SetUp() override {
    engine.log().setEcho(false);
    registerScenes(engine);
    AppOptions o;
    o.headless = true;
    std::string error;
    window = openWindow(engine, o, error);
    if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
    engine.addSystem(std::make_shared<AutoPlay>(engine, 12));
    engine.addSystem(window);
    ASSERT_TRUE(engine.loadSceneNow("Stadium1"));
    for (int i = 0; i < 600; ++i) engine.tick(1.0f / 60.0f);
    // Then on to a moment when person 1's marker is well inside the picture (after a long
    // ball the steered player may still be running into view).
    const GameObject* marker = engine.scene().findWithTag("PlayerSelected");
    const Camera* cam = Camera::main(engine.scene());
    ASSERT_TRUE(marker && cam);
    for (int i = 0; i < 1200; ++i) {
      const vec3 s = cam->worldToScreenPoint(marker->transform().position());
      if (s.x > 200.0f && s.x < 1080.0f && s.y > 100.0f && s.y < 620.0f) break;
      engine.tick(1.0f / 60.0f);
    }
  }
  Picture shoot() {
    Picture p;
    p.rgba = window->capture(1, p.w, p.h);
    return p;
  }
};

TEST_F(MatchPicture, TheSteeredPlayersMarkerTheBarsAndTheHudAreWhereTheyBelong) {
  const Picture pic = shoot();
  ASSERT_EQ(pic.w, 1280);
  ASSERT_EQ(pic.h, 720);
  const Camera* cam = Camera::main(engine.scene());
  ASSERT_NE(cam, nullptr);

  // The ball is near the middle of the picture.
  const vec3 b = cam->worldToScreenPoint(engine.scene().findObjectOfType<Ball>()->transform().position());
  EXPECT_NEAR(b.x, 640.0f, 1280.0f * 0.2f);
  EXPECT_NEAR(b.y, 360.0f, 720.0f * 0.2f);

  // The marker: drawing it changes the picture round the steered player's feet, on most of a
  // circle inside its ring (players and skid marks may cover some of it).
  GameObject* marker = engine.scene().findWithTag("PlayerSelected");
  ASSERT_NE(marker, nullptr);
  std::vector<GameObject*> parts{marker};
  while (!parts.empty()) {
    GameObject* o = parts.back();
    parts.pop_back();
    if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(false);
    for (GameObject* c : o->children()) parts.push_back(c);
  }
  const Picture without = shoot();
  constexpr int kSamples = 24;
  int seen = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float a = glm::radians(360.0f * static_cast<float>(i) / kSamples);
    const vec3 s =
        cam->worldToScreenPoint(marker->transform().position() + vec3(std::cos(a), 0.0f, std::sin(a)) * 0.5f);
    const int mx = static_cast<int>(s.x), my = 720 - static_cast<int>(s.y);
    ASSERT_TRUE(mx > 2 && mx < 1277 && my > 2 && my < 717) << mx << "," << my;
    bool changed = false;
    for (int y = my - 1; y <= my + 1; ++y) {
      for (int x = mx - 1; x <= mx + 1; ++x) changed = changed || glm::length(pic.at(x, y) - without.at(x, y)) > 0.1f;
    }
    seen += changed;
  }
  EXPECT_GE(seen, kSamples / 2);

  // The bars: dark frames at the top corners, each fill as wide as its bar says, a percentage
  // written on it.
  struct Bar {
    int left;
    float fill;
    bool (*colour)(const vec3&);
  };
  auto* home = engine.scene().findObjectOfType<ProgressBarBehaviour>();
  auto* away = engine.scene().findObjectOfType<ProgressBarBehaviour1>();
  ASSERT_TRUE(home && away);
  for (const Bar& bar : {Bar{100, home->m_FillRect->sizeDelta.x, blue}, Bar{880, away->m_FillRect->sizeDelta.x, red}}) {
    SCOPED_TRACE(bar.left);
    const int fillEnd = bar.left + 4 + static_cast<int>(bar.fill);
    if (bar.fill > 20.0f) {
      EXPECT_GT(pic.count(bar.left + 5, 28, bar.left + 12, 50, bar.colour), 100);
    }
    if (bar.fill < 270.0f) {
      EXPECT_GT(pic.count(fillEnd + 3, 28, bar.left + 296, 32, dark), 10);
    }
    EXPECT_GT(pic.count(bar.left + 110, 26, bar.left + 190, 52, white), 20);  // the "NN %" text
  }

  // The clock and the score in white at the top centre, the pause picture's bars at the right.
  EXPECT_GT(pic.count(480, 18, 620, 64, white), 150);
  EXPECT_GT(pic.count(660, 18, 800, 64, white), 80);
  EXPECT_GT(pic.count(1218, 34, 1246, 62, dark), 150);
}

// The attract clip is recorded with the match's HUD taken off: along the top, where the clock,
// the score, the bars and the home and pause buttons sit, the picture is the one with no canvas
// drawn at all.
TEST_F(MatchPicture, RecordedForTheAttractClipThePictureShowsNoHud) {
  const Picture with = shoot();
  hideMatchHud(engine.scene());
  const Picture hidden = shoot();
  for (Canvas* c : engine.scene().findObjectsOfType<Canvas>()) c->setEnabled(false);
  const Picture bare = shoot();
  int hudPixels = 0, left = 0;
  for (int y = 0; y < 82; ++y) {
    for (int x = 0; x < with.w; ++x) {
      // Under the bars the turbo signs may show; the buttons in the corners reach lower.
      if (y >= 58 && x >= 96 && x < 1184) continue;
      hudPixels += glm::length(with.at(x, y) - bare.at(x, y)) > 0.1f;
      left += glm::length(hidden.at(x, y) - bare.at(x, y)) > 0.02f;
    }
  }
  EXPECT_GT(hudPixels, 5000);
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace pa::test
