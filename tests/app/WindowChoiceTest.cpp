// The window as a person left it: what OPTIONS stored (a window, and the size last given to
// it) stands over a scene's request for the cabinet's full screen, and a window is never
// larger than the screen it is on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/app/Window.h"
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

}  // namespace
}  // namespace pa
