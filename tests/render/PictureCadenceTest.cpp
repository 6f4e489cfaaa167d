// How often a window puts up a picture: every tick unless the scene asks for fewer. The idle
// title asks for one every second tick, a match for every tick; the ticks run regardless.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

// A window that presents (the offscreen driver asked for by name, as ctest does), showing a
// quad that moves every tick: every tick has a new picture to give.
TEST(PictureCadenceTest, AWindowDrawsAtMostOnePictureEveryTicksPerPicture) {
  struct Case {
    int ticksPerPicture;
    int pictures;  // in 60 ticks
  };
  for (const Case c : {Case{1, 60}, Case{2, 30}, Case{3, 20}, Case{0, 60}}) {
    SCOPED_TRACE(c.ticksPerPicture);
    Engine engine;
    AppOptions o;
    o.windowed = true;
    std::string error;
    auto window = openWindow(engine, o, error);
    if (!window) GTEST_SKIP() << "no presenting window: " << error;
    engine.addSystem(window);
    GameObject* box = nullptr;
    engine.loadSceneNow([&](Scene& s) {
      s.createObject("cam").addComponent<Camera>();
      box = &s.createObject("box");
      box->transform().setPosition({0.0f, 0.0f, 10.0f});
      auto& r = box->addComponent<MeshRenderer>();
      r.primitive = PrimitiveType::Box;
      r.material = std::make_shared<Material>("Unlit");
      s.system<RenderSettings>().ticksPerPicture = c.ticksPerPicture;
    });
    window->renderer().resetStats();
    for (int i = 0; i < 60; ++i) {
      box->transform().setPosition({0.01f * static_cast<float>(i), 0.0f, 10.0f});
      engine.tick(1.0f / 60);
    }
    // One draw a picture: the box.
    EXPECT_EQ(window->renderer().stats().drawCalls, c.pictures);
  }
}

// The title waits for a coin and may draw half as often; matches and menus draw every tick.
TEST(PictureCadenceTest, OnlyTheTitleAsksForFewerPictures) {
  struct Case {
    const char* scene;
    int ticksPerPicture;
  };
  for (const Case c : {Case{"MenuStart", 2}, Case{"ModeMenu", 1}, Case{"Stadium1", 1}}) {
    SCOPED_TRACE(c.scene);
    Engine engine;
    registerScenes(engine);
    ASSERT_TRUE(engine.loadSceneNow(c.scene));
    EXPECT_EQ(engine.scene().system<RenderSettings>().ticksPerPicture, c.ticksPerPicture);
  }
}

}  // namespace
}  // namespace pa
