// Drawing only what changes: a frame tells whether its picture is new, and what a surface or a
// picture over the whole view hides is not drawn at all. The renderer decides all of this on
// the CPU, so no GL context is needed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pa {
namespace {

constexpr int kW = 1280;
constexpr int kH = 720;

std::shared_ptr<Texture> picture(std::uint8_t alpha) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 2;
  t->rgba.assign(16, 200);
  for (std::size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = alpha;
  return t;
}

MeshRenderer& quadAt(Scene& s, const std::string& name, const vec3& at, const vec3& scale) {
  GameObject& o = s.createObject(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.primitive = PrimitiveType::Quad;
  r.material = std::make_shared<Material>("Unlit");
  return r;
}

// A camera at the origin looking along +z, a textured quad and a box in front of it, a text on
// a canvas.
struct FrameFixture : ::testing::Test {
  Engine engine;
  Renderer renderer;
  MeshRenderer* quad = nullptr;
  GameObject* box = nullptr;
  Text* text = nullptr;

  void SetUp() override {
    renderer.setSubmit(false);
    engine.loadSceneNow([&](Scene& s) {
      s.createObject("cam").addComponent<Camera>();
      quad = &quadAt(s, "quad", {0, 0, 10}, vec3(2.0f));
      quad->material->mainTexture = picture(255);
      box = &s.createObject("box");
      box->transform().setPosition({2, 0, 8});
      box->addComponent<MeshRenderer>();
      GameObject& canvas = s.createObject("canvas");
      canvas.addComponent<Canvas>();
      GameObject& label = s.createObject("label", &canvas);
      label.addComponent<RectTransform>().place(Anchor::Center, {0, 0}, {400, 60});
      text = &label.addComponent<Text>();
      text->text = "KREDYTY 0";
      text->fontSize = 30;
    });
  }
  bool changed(int w = kW, int h = kH) { return renderer.prepareFrame(engine.scene(), Gui::of(engine), w, h); }
  // Items in the prepared frame's passes.
  int items() {
    renderer.resetStats();
    changed();
    return renderer.stats().items;
  }
};

TEST_F(FrameFixture, AFrameIsNewOnlyWhenSomethingOnItsPictureChanged) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a figure moved",
       [&] {
         box->transform().setPosition({2, 0.1f, 8});
       },
       true},
      {"a colour",
       [&] {
         quad->material->setColor({1, 0, 0, 1});
       },
       true},
      {"new pixels in the same picture", [&] { ++quad->material->mainTexture->version; }, true},
      {"another picture", [&] { quad->material->mainTexture = picture(255); }, true},
      {"a text", [&] { text->text = "KREDYTY 1"; }, true},
      {"a hidden object", [&] { box->setActive(false); }, true},
  };
  ASSERT_TRUE(changed()) << "the first frame is always new";
  renderer.drawFrame(kW, kH);
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(changed(), c.changed) << c.what;
    renderer.drawFrame(kW, kH);
    EXPECT_FALSE(changed()) << "drawn after " << c.what;
  }
  EXPECT_TRUE(changed(640, 360)) << "another size";
  // Undrawn, a change stays new however many frames follow it.
  box->setActive(true);
  EXPECT_TRUE(changed());
  EXPECT_TRUE(changed());
}

TEST_F(FrameFixture, AnOpaquePictureOverTheWholeScreenHidesWhatIsDrawnBeforeIt) {
  const int all = items();  // box, quad, text
  ASSERT_EQ(all, 3);
  GameObject& cover = engine.scene().createObject("cover", text->gameObject().parent());
  cover.addComponent<RectTransform>().place(Anchor::Stretch, {0, 0}, {0, 0});
  Image& image = cover.addComponent<Image>();
  image.sprite = std::make_shared<Sprite>();
  struct Case {
    const char* what;
    std::uint8_t alpha;
    float colourAlpha;
    int items;
  };
  const std::vector<Case> cases = {
      {"opaque", 255, 1.0f, 1},  // the cover alone (the text lies under it)
      {"see-through pixels", 254, 1.0f, all + 1},
      {"see-through colour", 255, 0.9f, all + 1},
  };
  for (const Case& c : cases) {
    image.sprite->texture = picture(c.alpha);
    image.color.w = c.colourAlpha;
    EXPECT_EQ(items(), c.items) << c.what;
  }
}

// A camera at the origin looking along +z; quads and boxes at given places.
struct CoverFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  void SetUp() override {
    engine.loadSceneNow([&](Scene& s) { cam = &s.createObject("cam").addComponent<Camera>(); });
  }
  std::vector<std::string> drawn() {
    DrawList list;
    buildDrawList(engine.scene(), *cam, static_cast<float>(kW) / kH, list);
    std::vector<std::string> names;
    for (const auto* items : {&list.opaque, &list.transparent}) {
      for (const DrawItem& it : *items) names.push_back(it.object->name());
    }
    return names;
  }
};

TEST_F(CoverFixture, ASurfaceFillingTheViewHidesOnlyWhatLiesWhollyBehindIt) {
  Scene& s = engine.scene();
  // 1 unit ahead a 60-degree view is 1.15 high and 2.05 wide.
  quadAt(s, "film", {0, 0, 1}, {2.2f, 1.3f, 1});
  s.createObject("near").transform().setPosition({0, 0, 0.6f});
  s.find("near")->transform().setLocalScale(vec3(0.1f));
  s.find("near")->addComponent<MeshRenderer>();
  s.createObject("across").transform().setPosition({0, 0, 1.5f});  // a 2-unit box reaching in front of the film
  s.find("across")->transform().setLocalScale(vec3(2.0f));
  s.find("across")->addComponent<MeshRenderer>();
  s.createObject("behind").transform().setPosition({0, 0, 8});
  s.find("behind")->addComponent<MeshRenderer>();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"near", "film", "across"}));
  // A smaller surface, or one turned away from filling the view, hides nothing.
  for (const vec3 scale : {vec3(2.0f, 1.0f, 1.0f), vec3(1.0f, 1.3f, 1.0f)}) {
    s.find("film")->transform().setLocalScale(scale);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"near", "film", "across", "behind"}));
  }
  s.find("film")->transform().setLocalScale({2.2f, 1.3f, 1});
  s.find("film")->transform().setEulerAngles({0, 60, 0});
  EXPECT_EQ(drawn().size(), 4u);
}

// A wide floor passing under the camera: its bounding sphere reaches in front of the film, yet
// what of it lies before the film is out of sight unless it is high enough.
TEST_F(CoverFixture, AFloorPassingUnderTheCameraIsHiddenWhereNoneOfItShowsBeforeTheFilm) {
  Scene& s = engine.scene();
  quadAt(s, "film", {0, 0, 1}, {2.2f, 1.3f, 1});
  GameObject& floor = s.createObject("floor");
  floor.transform().setLocalScale({14.0f, 0.1f, 12.0f});
  floor.addComponent<MeshRenderer>();
  struct Case {
    const char* what;
    vec3 at;
    bool drawn;
  };
  // At 0.6 ahead the view reaches 0.35 below the camera's height, at 1 ahead 0.58.
  const std::vector<Case> cases = {
      {"well below the view", {0, -1.5f, 5}, false},
      {"just below the view at the film", {0, -0.7f, 5}, false},
      {"in view before the film", {0, -0.3f, 5}, true},
      {"level with the camera", {0, 0, 5}, true},
  };
  for (const Case& c : cases) {
    floor.transform().setPosition(c.at);
    const std::vector<std::string> names = drawn();
    EXPECT_EQ(std::find(names.begin(), names.end(), "floor") != names.end(), c.drawn) << c.what;
    EXPECT_EQ(names.front(), "film") << c.what;
  }
}

}  // namespace
}  // namespace pa
