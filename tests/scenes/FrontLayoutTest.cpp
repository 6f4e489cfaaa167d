/*
 * Checks in the built scenes that texts, buttons, figures and the ball do not cover one another on
 * screen. A test opens a scene at a window size, lets it tick, and turns both interface rectangles
 * and projected world points into boxes in the same window pixels, which can then be compared.
 * Opening comes first, because the conversions read the window size and the scene it sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTicks.h"
#include "frontend/Menu2.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "scenes/SceneTable.h"

namespace pa::test {
namespace {

// A rectangle in window pixels, top-left origin.
struct Box {
  // Starts inside out, so the first point added sets both corners. A box without points overlaps
  // nothing, which would let an overlap check pass without testing anything.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // Strict comparisons: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not
  // overlap.
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string str(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.x0)) + "," + std::to_string(static_cast<int>(b.y0)) + ")-(" +
         std::to_string(static_cast<int>(b.x1)) + "," + std::to_string(static_cast<int>(b.y1)) + ")";
}

struct FrontLayout : testing::Test, EngineTicks {
  // The window size of the last open(), used by widget() and project() to scale and to flip y.
  int w = 0, h = 0;

  void SetUp() override {
    engine.log().setEcho(false);
    registerScenes(engine);
  }
  void open(const char* scene, int width, int height) {
    ASSERT_TRUE(engine.loadSceneNow(scene));
    w = width;
    h = height;
    // After the load: the title asks for the cabinet's resolution when it is built.
    Screen::of(engine).setResolution(w, h, false);
    run(1);
  }
  GameObject& object(const char* name) {
    GameObject* o = engine.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Canvas rectangles are in unscaled units with y going up, so they are scaled and flipped. At
  // scale 1 and height 720, a rectangle at y 600 with height 50 covers rows 70 to 120.
  Box widget(const char* name) {
    const Rect r = engine.scene().system<CanvasSystem>().rectOf(object(name));
    const float s = Canvas::scaleFactor(w, h);
    Box b;
    b.add(r.x * s, static_cast<float>(h) - (r.y + r.height) * s);
    b.add((r.x + r.width) * s, static_cast<float>(h) - r.y * s);
    return b;
  }
  // Where an object and everything under it (a figure's bones) lands on screen, each point
  // grown by `margin` world units: limbs and the ball have thickness.
  void project(const GameObject& o, float margin, Box& b) {
    const Camera& cam = *Camera::main(engine.scene());
    const vec3 p = o.transform().position();
    const vec3 s = cam.worldToScreenPoint(p);
    // Pixels per world unit at this point's depth: with a 90 degree view, depth 10 and height 720
    // it is 720 / (2 * 1 * 10) = 36, so a margin of 0.15 adds 5.4 pixels. The point must lie in
    // front of the camera, since depth is the divisor.
    const float perUnit = static_cast<float>(h) / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f) * s.z);
    b.add(s.x - margin * perUnit, static_cast<float>(h) - s.y - margin * perUnit);
    b.add(s.x + margin * perUnit, static_cast<float>(h) - s.y + margin * perUnit);
    // Children add to the same box, so it ends up enclosing the whole figure; further calls keep
    // widening it.
    for (const GameObject* c : o.children()) project(*c, margin, b);
  }
};

constexpr float kLimb = 0.15f;  // half a limb's thickness and then some
// One wide (16:9) and one narrower (4:3) window, as the layout shifts with the shape.
const int kSizes[][2] = {{1280, 720}, {800, 600}};

TEST_F(FrontLayout, OnTheTitleNothingToReadOrPressLiesOverTheFiguresOrTheBall) {
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    open("MenuStart", size[0], size[1]);
    // The figures' idle loops kick and cross arms: every pose of the 11 s cycle counts.
    Box figures[3];
    // 44 steps of 15 ticks make 660 ticks, which is 11 s at 60 ticks a second, with a pose taken
    // every quarter second. Each box gathers all poses, so a word must avoid everywhere the figure
    // reaches.
    for (int i = 0; i < 11 * 4; ++i) {
      project(object("Striker"), kLimb, figures[0]);
      project(object("Captain"), kLimb, figures[1]);
      project(object("Title Ball"), 0.25f, figures[2]);
      run(15);
    }
    for (const char* name : {"Start Button", "Insert Coin", "Logo", "Fame", "Credits"}) {
      const Box wb = widget(name);
      for (const Box& f : figures) EXPECT_FALSE(wb.overlaps(f)) << name << " " << str(wb) << " over " << str(f);
    }
  }
}

TEST_F(FrontLayout, InTheModeMenuTheBallKeepsClearOfTheWords) {
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    open("ModeMenu", size[0], size[1]);
    Box ball;
    // One pose is measured here, a tick after loading, unlike the title's full cycle.
    project(object("Menu Ball"), 0.2f, ball);
    for (const char* name : {"Mode Hint", "Mode Title", "One Player", "Two Players"}) {
      const Box wb = widget(name);
      EXPECT_FALSE(wb.overlaps(ball)) << name << " " << str(wb) << " over the ball " << str(ball);
    }
  }
}

TEST_F(FrontLayout, InTheModeMenuTheQuestionKeepsClearOfTheOnlineButton) {
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    open("ModeMenu", size[0], size[1]);
    const Box title = widget("Mode Title");
    const Box online = widget("Online Button");
    EXPECT_FALSE(title.overlaps(online)) << str(title) << " under " << str(online);
  }
}

// The crowd behind the HUD is of every colour (stadium 2's is bright): each of its words
// stands on a dark plate drawn under it.
TEST_F(FrontLayout, EveryStadiumsHudWordsStandOnADarkPlate) {
  for (int n = 1; n <= 5; ++n) {
    const std::string stadium = "Stadium" + std::to_string(n);
    SCOPED_TRACE(stadium);
    open(stadium.c_str(), 1280, 720);
    for (const char* name : {"Clock", "Score", "Home Possession Text", "Visiting Possession Text"}) {
      const Box words = widget(name);
      bool onPlate = false;
      for (const char* plate : {"Scoreboard Plate", "Home Possession", "Visiting Possession"}) {
        // Looked up directly and not through object(), which would fail the test for a plate that
        // is absent; one fitting plate is enough.
        const GameObject* o = engine.scene().find(plate);
        const auto* image = o ? o->getComponent<Image>() : nullptr;
        if (!image) continue;
        const Box p = widget(plate);
        // A single plate must enclose the whole text rectangle, be at least 75% opaque and be
        // dark: channels of 0.1 sum to 0.3 and pass, 0.3 each sum to 0.9 and fail.
        onPlate = onPlate || (p.x0 <= words.x0 && p.y0 <= words.y0 && p.x1 >= words.x1 && p.y1 >= words.y1 &&
                              image->color.w >= 0.75f && image->color.x + image->color.y + image->color.z < 0.6f);
      }
      EXPECT_TRUE(onPlate) << name << " " << str(words);
    }
  }
}

TEST_F(FrontLayout, ALockedStadiumTileHidesItsNumberEntirely) {
  open("ModeMenu", 1280, 720);
  // Calls the menu's method by name, as a button press would, and the tick after it lets the
  // change take effect before anything is measured.
  ASSERT_TRUE(engine.scene().findObjectOfType<Menu2>()->invoke("DwochGraczy"));
  run(1);
  for (const char* name : {"Stadium 4", "Stadium 5"}) {
    SCOPED_TRACE(name);
    GameObject& lock = object((std::string(name) + " Lock").c_str());
    EXPECT_TRUE(lock.activeSelf());  // no fame yet
    const Box tile = widget(name);
    const Box cover = widget((std::string(name) + " Lock").c_str());
    EXPECT_LE(cover.x0, tile.x0);
    EXPECT_LE(cover.y0, tile.y0);
    EXPECT_GE(cover.x1, tile.x1);
    EXPECT_GE(cover.y1, tile.y1);
    // Exactly 1, because any transparency would let the number below show.
    EXPECT_EQ(lock.getComponent<Image>()->color.w, 1.0f) << "the number must not show through";
  }
}

}  // namespace
}  // namespace pa::test
