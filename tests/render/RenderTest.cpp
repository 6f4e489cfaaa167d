#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageIO.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/internal/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

TEST(PrimitivesTest, UnitSizesAndFacesPointingOutwards) {
  struct Case {
    PrimitiveType type;
    vec3 min, max;
  };
  const std::vector<Case> cases = {
      {PrimitiveType::Box, vec3(-0.5f), vec3(0.5f)},
      {PrimitiveType::Sphere, vec3(-0.5f), vec3(0.5f)},
      {PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
      {PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    const MeshData m = makePrimitiveMesh(c.type);
    const int t = static_cast<int>(c.type);
    ASSERT_FALSE(m.indices.empty()) << t;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << t;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << t;
    vec3 lo(1e9f), hi(-1e9f);
    for (const vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    EXPECT_LT(glm::length(lo - c.min), 1e-4f) << t;
    EXPECT_LT(glm::length(hi - c.max), 1e-4f) << t;
    // Closed shapes are centred on the origin, so a face's outward side points away from it.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
      const vec3 cross = glm::cross(b - a, d - a);
      if (glm::length(cross) < 1e-7f) continue;  // degenerate triangles at the poles
      const vec3 n = m.normals[m.indices[i]];
      ASSERT_LT(glm::dot(cross, n), 0.0f) << t << " triangle " << i / 3;
      if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
        ASSERT_GT(glm::dot(n, (a + b + d) / 3.0f), 0.0f) << t << " normal inwards at " << i / 3;
      }
    }
  }
  EXPECT_EQ(makePrimitiveMesh(PrimitiveType::Quad).normals[0], vec3(0, 0, -1));
}

// A camera at the origin looking along +z on the default 1280x720 screen.
struct CameraFixture : ::testing::Test {
  Engine engine;
  Camera* cam = nullptr;
  void SetUp() override {
    engine.loadSceneNow([&](Scene& s) {
      GameObject& o = s.createObject("Main Camera");
      o.setTag("MainCamera");
      cam = &o.addComponent<Camera>();
      cam->fieldOfView = 60.0f;
    });
  }
};

TEST_F(CameraFixture, WorldToScreenHasItsOriginBottomLeftAndRightIsPositiveX) {
  EXPECT_EQ(Camera::main(engine.scene()), cam);
  const float top = std::tan(glm::radians(30.0f)) * 10.0f;
  struct Case {
    vec3 world;
    vec3 screen;
  };
  const std::vector<Case> cases = {
      {{0, 0, 10}, {640, 360, 10}},
      {{0, top, 10}, {640, 720, 10}},
      {{0, -top, 10}, {640, 0, 10}},
      {{top * 16.0f / 9.0f, 0, 10}, {1280, 360, 10}},
  };
  for (const Case& c : cases) {
    const vec3 s = cam->worldToScreenPoint(c.world);
    EXPECT_LT(glm::length(s - c.screen), 1e-2f) << s.x << "," << s.y << "," << s.z;
    EXPECT_LT(glm::length(cam->screenToWorldPoint(s) - c.world), 1e-3f);
  }
  EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind
  // Turning the camera a quarter to the right brings +x world to the centre.
  cam->transform().setEulerAngles({0, 90, 0});
  const vec3 s = cam->worldToScreenPoint({10, 0, 0});
  EXPECT_NEAR(s.x, 640.0f, 1e-2f);
  EXPECT_NEAR(s.z, 10.0f, 1e-3f);
  // The screen size follows the engine's screen.
  Screen::of(engine).setResolution(800, 600, false);
  EXPECT_EQ(cam->pixelWidth(), 800);
  EXPECT_NEAR(cam->worldToScreenPoint({10, 0, 0}).x, 400.0f, 1e-2f);
}

TEST_F(CameraFixture, DrawListSortsOpaqueFrontToBackAndBlendedBackToFrontAndCulls) {
  auto add = [&](const char* name, float z, const char* shader, float x = 0.0f) -> GameObject& {
    GameObject& o = engine.scene().createObject(name);
    o.transform().setPosition({x, 0, z});
    o.addComponent<MeshRenderer>().material = std::make_shared<Material>(shader);
    return o;
  };
  add("far", 20, "Mobile/Diffuse");
  add("near", 5, "Mobile/Diffuse");
  add("glassNear", 6, "Transparent/Diffuse");
  add("glassFar", 30, "Transparent/Diffuse");
  add("flat", 8, "Unlit/Color");
  add("behind", -5, "Mobile/Diffuse");
  add("aside", 5, "Mobile/Diffuse", 100.0f);
  add("hidden", 7, "Mobile/Diffuse").setActive(false);
  GameObject& spr = engine.scene().createObject("sprite");
  spr.transform().setPosition({0, 0, 12});
  auto& sr = spr.addComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<Sprite>();
  sr.sprite->texture = std::make_shared<Texture>();
  sr.sprite->texture->width = sr.sprite->texture->height = 100;

  DrawList list;
  buildDrawList(engine.scene(), *cam, 16.0f / 9.0f, list);
  auto names = [](const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.object->name());
    return out;
  };
  EXPECT_EQ(names(list.opaque), (std::vector<std::string>{"near", "flat", "far"}));
  EXPECT_EQ(names(list.transparent), (std::vector<std::string>{"glassFar", "sprite", "glassNear"}));
  EXPECT_EQ(list.opaque[1].shader, ShaderKind::Unlit);
  EXPECT_EQ(list.opaque[0].shader, ShaderKind::Lit);
}

// Draws the Sandbox scene through the real window code on an offscreen surface.
std::size_t distinctColours(const std::vector<std::uint8_t>& rgba) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7) {
    colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
  }
  return colours.size();
}

// An offscreen window drawing `engine`'s frames; none, with the reason, without offscreen GL.
std::shared_ptr<WindowSystem> offscreenWindow(Engine& engine, std::string& error) {
  AppOptions o;
  o.headless = true;
  auto window = openWindow(engine, o, error);
  if (window) engine.addSystem(window);
  return window;
}

// Loads the picture, checks its size and that it shows far more than a handful of colours
// (sky, pitch, lit and blended shapes, text), then removes the file.
void expectRichPicture(const std::string& path, int width, int height) {
  std::string error;
  auto picture = loadImage(path, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, width);
  EXPECT_EQ(picture->height, height);
  EXPECT_GT(distinctColours(picture->rgba), 200u);
  std::filesystem::remove(path);
}

TEST(SandboxRenderTest, CommandLineRunSavesAPictureWithContent) {
  const test::TempDir outDir("pa-render");
  const std::string out = (outDir.path / "sandbox_test.png").string();
  std::filesystem::remove(out);
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") +
                          PA_BINARY + " --scene Sandbox --frames 60 --headless --screenshot " + out +
                          " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  expectRichPicture(out, 1280, 720);
}

TEST(SandboxRenderTest, GameRequestedScreenshotIsTwiceTheWindowSize) {
  Engine engine;
  registerScenes(engine);
  std::string error;
  auto window = offscreenWindow(engine, error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  ASSERT_TRUE(engine.loadSceneNow("Sandbox"));
  engine.tick(1.0f / 60);
  const test::TempDir outDir("pa-render");
  const std::string out = (outDir.path / "sandbox_x2.png").string();
  std::filesystem::remove(out);
  Screen::of(engine).captureScreenshot(out, 2);
  engine.tick(1.0f / 60);
  expectRichPicture(out, 2560, 1440);
  // A scene asking for another resolution gets it at the next frame.
  Screen::of(engine).setResolution(640, 360, true);
  engine.tick(1.0f / 60);
  EXPECT_EQ(Screen::of(engine).width(), 640);
  EXPECT_EQ(Screen::of(engine).height(), 360);
  int w = 0, h = 0;
  window->capture(1, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);

  // A picture larger than the GPU can make fails with the reason, also when asked again at
  // the same size, and leaves no file; the next normal shot still works.
  const test::TempDir hugeDir("pa-render");
  const std::string huge = (hugeDir.path / "too_big.png").string();
  std::filesystem::remove(huge);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    EXPECT_FALSE(window->saveScreenshot(huge, 64, why));
    EXPECT_NE(why.find("40960 x 23040 exceeds the GPU limit"), std::string::npos) << why;
  }
  EXPECT_FALSE(std::filesystem::exists(huge));
  std::string why;
  EXPECT_TRUE(window->saveScreenshot(out, 1, why)) << why;
  expectRichPicture(out, 640, 360);
  // A file that cannot be written says why.
  EXPECT_FALSE(window->saveScreenshot("/nonexistent-dir/shot.png", 1, why));
  EXPECT_NE(why.find("/nonexistent-dir/shot.png"), std::string::npos) << why;
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// Pixel (x, y) of a picture whose rows run from the top.
vec3 pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

class GuiPainter : public Component {
 public:
  std::shared_ptr<Texture> white = std::make_shared<Texture>(Texture{"w", 1, 1, {255, 255, 255, 255}, 0});
  void onGUI() override {
    Gui& gui = Gui::of(engine());
    gui.color = {0, 0, 1, 1};
    gui.drawTexture({0, 0, 40, 20}, white);  // top-left corner, blue
    gui.beginGroup({600, 0, 20, 20});
    gui.drawTexture({0, 0, 200, 20}, white);  // clipped to 20 wide
    gui.endGroup();
  }
};

// Draws one picture in the top-left corner.
class PictureGui : public Component {
 public:
  std::shared_ptr<Texture> picture;
  Rect rect{0, 0, 40, 20};
  void onGUI() override {
    Gui& gui = Gui::of(engine());
    gui.color = vec4(1.0f);
    gui.drawTexture(rect, picture);
  }
};

// A picture whose file was read for its size alone (a run that drew no picture until now)
// shows its pixels once drawn.
TEST(RenderPictureTest, APictureReadForItsSizeAloneShowsItsPixelsWhenDrawn) {
  const test::TempDir fileDir("pa-render");
  const std::string file = (fileDir.path / "size_only.png").string();
  std::string error;
  ASSERT_TRUE(savePng(file, 2, 2, {0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255}, error)) << error;
  auto picture = loadImageSize(file, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_TRUE(picture->pixelsPending);
  Engine engine;
  auto window = offscreenWindow(engine, error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  engine.loadSceneNow([&](Scene& s) {
    s.createObject("cam").addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    s.createObject("gui").addComponent<PictureGui>().picture = picture;
  });
  engine.tick(1.0f / 60);
  int w = 0, h = 0;
  const auto rgba = window->capture(1, w, h);
  EXPECT_FALSE(picture->pixelsPending);
  EXPECT_NEAR(pixel(rgba, w, 20, 10).y, 200.0f / 255.0f, 0.02f);
  EXPECT_EQ(pixel(rgba, w, 20, 10).x, 0.0f);
  std::filesystem::remove(file);
}

// A fine checker (4-pixel squares) drawn at its own size by the GUI keeps its black and white;
// on a far mesh, where 16 of its pixels fall on one, it is grey, as only mip levels make it.
// The GUI draws first, so the picture goes up without levels and must gain them for the mesh.
TEST(RenderPictureTest, APictureGainsMipLevelsWhenAMeshShowsItSmall) {
  constexpr int kSize = 256;
  auto checker = std::make_shared<Texture>();
  checker->width = checker->height = kSize;
  checker->rgba.resize(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t v = ((x / 4 + y / 4) % 2) ? 255 : 0;
      for (int c = 0; c < 3; ++c) checker->rgba[(static_cast<std::size_t>(y) * kSize + x) * 4 + c] = v;
    }
  }
  Engine engine;
  std::string error;
  auto window = offscreenWindow(engine, error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  GameObject* far = nullptr;
  Camera* cam = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    cam = &s.createObject("cam").addComponent<Camera>();
    cam->backgroundColor = {1, 0, 0, 1};
    far = &s.createObject("far");
    far->transform().setPosition({0.0f, 0.0f, 40.0f});
    auto& r = far->addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Quad;
    r.material = std::make_shared<Material>("Unlit");
    r.material->mainTexture = checker;
    far->setActive(false);
    auto& gui = s.createObject("gui").addComponent<PictureGui>();
    gui.picture = checker;
    gui.rect = {0, 0, kSize, kSize};
  });
  engine.tick(1.0f / 60);
  int w = 0, h = 0;
  auto rgba = window->capture(1, w, h);
  EXPECT_EQ(pixel(rgba, w, 1, 1), vec3(0.0f));
  EXPECT_EQ(pixel(rgba, w, 5, 1), vec3(1.0f));
  far->setActive(true);
  engine.tick(1.0f / 60);
  rgba = window->capture(1, w, h);
  const vec3 centre = cam->worldToScreenPoint(far->transform().position());
  float worst = 0.0f;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const vec3 p = pixel(rgba, w, static_cast<int>(centre.x) + dx, h - 1 - static_cast<int>(centre.y) + dy);
      ASSERT_EQ(p.x, p.z) << "not the checker at " << dx << ", " << dy;
      worst = std::max(worst, std::fabs(p.x - 0.5f));
    }
  }
  EXPECT_LT(worst, 0.15f);
}

// A picture filling the camera's view squarely, as the title's attract video does, shows
// whole and upright, tinted by its material; a camera drawn after it that clears nothing
// still draws by depth of its own frame.
TEST(RenderPictureTest, APictureFillingTheViewShowsUprightAndLeavesLaterCamerasTheirDepth) {
  constexpr int kW = 1280, kH = 720, kBlock = 80;
  auto blocks = std::make_shared<Texture>();
  blocks->width = kW;
  blocks->height = kH;
  blocks->rgba.resize(static_cast<std::size_t>(kW) * kH * 4, 255);
  auto colourOf = [](int bx, int by) { return vec3(bx * 16, by * 28, 40) / 255.0f; };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const vec3 c = colourOf(x / kBlock, y / kBlock) * 255.0f;
      std::uint8_t* p = &blocks->rgba[(static_cast<std::size_t>(y) * kW + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(c.x));
      p[1] = static_cast<std::uint8_t>(std::lround(c.y));
      p[2] = static_cast<std::uint8_t>(std::lround(c.z));
    }
  }
  Engine engine;
  std::string error;
  auto window = offscreenWindow(engine, error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  Material* film = nullptr;
  GameObject* box = nullptr;
  Camera* back = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    s.createObject("cam").addComponent<Camera>();
    GameObject& f = s.createObject("film");
    const float h = 2.0f * std::tan(glm::radians(30.0f));
    f.transform().setPosition({0, 0, 1});
    f.transform().setLocalScale({h * kW / kH * 1.002f, h * 1.002f, 1});
    auto& r = f.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Quad;
    r.material = std::make_shared<Material>("Unlit");
    r.material->mainTexture = blocks;
    film = r.material.get();
    // A second camera looking the other way, drawing over the first without clearing.
    GameObject& b = s.createObject("back");
    b.transform().setEulerAngles({0, 180, 0});
    back = &b.addComponent<Camera>();
    back->depth = 1;
    back->clearFlags = CameraClear::Nothing;
    back->setEnabled(false);
    box = &s.createObject("box");
    box->transform().setPosition({0, 0, -3});
    box->addComponent<MeshRenderer>().material = std::make_shared<Material>("Unlit/Color");
    box->getComponent<MeshRenderer>()->material->setColor({0, 1, 0, 1});
  });
  engine.tick(1.0f / 60);
  int w = 0, h = 0;
  auto rgba = window->capture(1, w, h);
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  const std::vector<std::pair<int, int>> probes = {{0, 0}, {15, 0}, {0, 8}, {15, 8}, {7, 4}, {3, 6}};
  for (const auto& [bx, by] : probes) {
    const vec3 p = pixel(rgba, w, bx * kBlock + kBlock / 2, by * kBlock + kBlock / 2);
    EXPECT_LT(glm::length(p - colourOf(bx, by)), 0.01f) << "block " << bx << ", " << by;
  }
  film->setColor({1, 0.5f, 0.5f, 1});
  engine.tick(1.0f / 60);
  rgba = window->capture(1, w, h);
  const vec3 tinted = pixel(rgba, w, 15 * kBlock + kBlock / 2, 8 * kBlock + kBlock / 2);
  EXPECT_LT(glm::length(tinted - colourOf(15, 8) * vec3(1, 0.5f, 0.5f)), 0.01f);
  // The box near, then farther off: the second camera sees it both times.
  back->setEnabled(true);
  for (const float z : {-3.0f, -8.0f}) {
    box->transform().setPosition({0, 0, z});
    engine.tick(1.0f / 60);
    rgba = window->capture(1, w, h);
    EXPECT_EQ(pixel(rgba, w, kW / 2, kH / 2), vec3(0, 1, 0)) << "box at " << z;
  }
}

// One picture through the real renderer checks that the three coordinate systems agree with
// what is drawn: world-to-screen (bottom left), the canvas (bottom left) and the GUI (top left).
TEST(RenderPictureTest, WorldCanvasAndGuiLandWhereTheirCoordinatesSay) {
  Engine engine;
  std::string error;
  auto window = offscreenWindow(engine, error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  Camera* cam = nullptr;
  vec3 marker{3.0f, 1.5f, 10.0f};
  engine.loadSceneNow([&](Scene& s) {
    GameObject& c = s.createObject("cam");
    cam = &c.addComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    GameObject& q = s.createObject("marker");
    q.transform().setPosition(marker);
    auto& r = q.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Quad;
    r.material = std::make_shared<Material>("Unlit/Color");
    r.material->setColor({0, 1, 0, 1});
    GameObject& canvas = s.createObject("canvas");
    canvas.addComponent<Canvas>();
    GameObject& img = s.createObject("img", &canvas);
    img.addComponent<RectTransform>().place(Anchor::BottomLeft, {0, 0}, {100, 50});
    img.addComponent<Image>().color = {255, 0, 0, 0.5f};  // over-range components clamp
    s.createObject("gui").addComponent<GuiPainter>();
  });
  engine.tick(1.0f / 60);
  int w = 0, h = 0;
  const auto rgba = window->capture(1, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  const vec3 s = cam->worldToScreenPoint(marker);
  EXPECT_EQ(pixel(rgba, w, static_cast<int>(s.x), h - 1 - static_cast<int>(s.y)), vec3(0, 1, 0));
  const vec3 halfRed = pixel(rgba, w, 50, h - 25);
  EXPECT_NEAR(halfRed.x, 0.5f, 0.02f);
  EXPECT_NEAR(halfRed.y, 0.0f, 0.02f);
  EXPECT_EQ(pixel(rgba, w, 150, h - 25), vec3(0.0f));
  EXPECT_EQ(pixel(rgba, w, 20, 10), vec3(0, 0, 1));
  EXPECT_EQ(pixel(rgba, w, 20, 30), vec3(0.0f));
  EXPECT_EQ(pixel(rgba, w, 610, 10), vec3(0, 0, 1));
  EXPECT_EQ(pixel(rgba, w, 630, 10), vec3(0.0f));  // outside the group
}

}  // namespace
}  // namespace pa

namespace pa {
namespace {

// The draw list reads the registry that renderers join and leave; no search of the scene.
TEST(RenderRegistryTest, TheDrawListFollowsRenderersThatGoQuietComeBackGoAndSurviveALoad) {
  Engine engine;
  Camera* cam = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  auto build = [&](Scene& s) {
    GameObject& c = s.createObject("cam");
    cam = &c.addComponent<Camera>();
    for (GameObject** o : {&a, &b}) {
      *o = &s.createObject(o == &a ? "a" : "b");
      (*o)->transform().setPosition({o == &a ? -1.0f : 1.0f, 0.0f, 10.0f});
      (*o)->addComponent<MeshRenderer>();
    }
  };
  engine.loadSceneNow(build);
  DrawList list;
  auto drawn = [&] {
    buildDrawList(engine.scene(), *cam, 16.0f / 9.0f, list);
    std::set<std::string> names;
    for (const DrawItem& it : list.opaque) names.insert(it.object->name());
    return names;
  };
  EXPECT_EQ(drawn(), (std::set<std::string>{"a", "b"}));
  a->getComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_EQ(drawn(), (std::set<std::string>{"b"}));
  b->setActive(false);
  EXPECT_TRUE(drawn().empty());
  a->getComponent<MeshRenderer>()->setEnabled(true);
  b->setActive(true);
  EXPECT_EQ(drawn(), (std::set<std::string>{"a", "b"}));
  engine.scene().destroy(*b);
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(drawn(), (std::set<std::string>{"a"}));
  // A survivor of the next load is drawn there too, with the new scene's own.
  engine.scene().dontDestroyOnLoad(*a);
  engine.loadSceneNow([&](Scene& s) {
    cam = &s.createObject("cam").addComponent<Camera>();
    s.createObject("c").transform().setPosition({0.0f, 0.0f, 8.0f});
    s.find("c")->addComponent<MeshRenderer>();
  });
  EXPECT_EQ(drawn(), (std::set<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace pa
