// The window as a person left it: what OPTIONS stored (a window, and the size last given to
// it) stands over a scene's request for the cabinet's full screen, and a window is never
// larger than the screen it is on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/app/Window.h"
#include "platform/app/WindowPlacement.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace pa {
namespace {

TEST(WindowChoiceTest, TheStoredWindowStandsOverASceneAskingForFullScreenAndStaysOnTheScreen) {
  Engine engine{1, SettingsStore::inMemory()};
  engine.log().setEcho(false);
  SettingsStore& store = engine.settings();
  store.setString(kFullscreenKey, "off");
  store.setInt(kWindowWidthKey, 800);
  store.setInt(kWindowHeightKey, 500);
  AppOptions o;  // a window as a person gets one (the tests' video driver shows nothing)
  std::string error;
  auto window = openWindow(engine, o, error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  engine.addSystem(window);
  engine.loadSceneNow([](Scene& s) { s.createObject("cam").addComponent<Camera>(); });
  engine.tick(1.0f / 60);
  Screen& screen = Screen::of(engine);
  EXPECT_EQ(screen.width(), 800);
  EXPECT_EQ(screen.height(), 500);
  struct Case {
    const char* what;
    int requestW, requestH;
    bool requestFull;
  };
  for (const Case& c : {Case{"the title's cabinet screen", 1280, 720, true}, Case{"another window", 640, 360, false}}) {
    SCOPED_TRACE(c.what);
    screen.setResolution(c.requestW, c.requestH, c.requestFull);
    engine.tick(1.0f / 60);
    EXPECT_EQ(screen.width(), 800);
    EXPECT_EQ(screen.height(), 500);
    EXPECT_FALSE(screen.fullScreen());
  }
  // Kept from a larger monitor: the window shrinks to fit this one, frame and all.
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  store.setInt(kWindowWidthKey, usable.w + 500);
  store.setInt(kWindowHeightKey, usable.h + 500);
  screen.setResolution(1280, 720, true);
  engine.tick(1.0f / 60);
  EXPECT_LT(screen.width(), usable.w);
  EXPECT_LT(screen.height(), usable.h);
  // Full screen chosen again: the scene's request is met.
  store.setString(kFullscreenKey, "on");
  screen.setResolution(1280, 720, true);
  engine.tick(1.0f / 60);
  EXPECT_TRUE(screen.fullScreen());
}

// An 800 x 600 screen under a window manager, whose panel takes the top 24 rows.
TEST(WindowPlacementTest, AWindowAndItsFrameStayInsideTheScreensUsableArea) {
  const PixelRect usable{0, 24, 800, 576};
  struct Case {
    const char* what;
    int w, h;
    Borders borders;
    PixelRect expected;
  };
  const Case cases[] = {
      {"fits, no frame known: kept, centred", 640, 360, {}, {80, 132, 640, 360}},
      {"fits, with a frame: centred with it", 640, 360, {2, 30, 2, 2}, {80, 146, 640, 360}},
      {"the cabinet's size on a small screen: shrunk inside, frame and all",
       1280,
       720,
       {4, 28, 4, 4},
       {4, 52, 792, 544}},
      {"too big and no frame known yet: room left for one",
       1280,
       720,
       guessBorders(1280, 720, usable),
       {kFrameAllowanceX, 24 + kFrameAllowanceY, 800 - 2 * kFrameAllowanceX,
        576 - kFrameAllowanceY - kFrameAllowanceX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixelRect r = fitInside(c.w, c.h, usable, c.borders);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
  }
  // A window that fits exactly needs no room: a bare X server's whole screen stays whole.
  const Borders none = guessBorders(800, 576, usable);
  EXPECT_EQ(none.left + none.top + none.right + none.bottom, 0);
  const Borders tall = guessBorders(800, 577, usable);
  EXPECT_EQ(tall.top, kFrameAllowanceY);
  EXPECT_EQ(guessBorders(801, 576, usable).left, kFrameAllowanceX);
}

}  // namespace
}  // namespace pa
