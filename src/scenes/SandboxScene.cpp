/*
 * Builds a demonstration scene that puts many of the engine's drawing and interface features side
 * by side: lit, blended and unlit shapes, blob shadows, particles, a sprite, canvas widgets and
 * the GUI pass. Small helpers make textures, materials and shapes in code, and small components
 * animate them. Input takes two paths into SandboxControls: the on-screen stick is read every
 * frame to move an object, and the button sends "Press", which updates the button's own caption.
 */
#include "scenes/SandboxScene.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pa {

namespace {

// Pictures are made here so the scene needs no files.
std::shared_ptr<Texture> makePicture(int w, int h, const std::function<vec4(float, float)>& shade) {
  // Fills the texture by calling the shade function once for each texel, with both coordinates
  // between 0 and 1.
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // Four bytes a texel. The cast comes first so that the whole product is worked out in the wider
  // type and not in int.
  t->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Samples at texel centres: with a width of 4, u is 0.125, 0.375, 0.625 and 0.875, so it
      // never reaches 0 or 1. The clamp keeps a channel outside 0 to 1 from wrapping round when it
      // is stored as a byte; adding 0.5 below rounds to nearest, so 0.5 becomes 128.
      const vec4 c = glm::clamp(shade((x + 0.5f) / w, (y + 0.5f) / h), vec4(0.0f), vec4(1.0f));
      for (int k = 0; k < 4; ++k)
        t->rgba[(static_cast<std::size_t>(y) * w + x) * 4 + k] = static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
    }
  }
  return t;
}

// The texture may be left out, which leaves the main texture null and the colour alone to shape
// the look.
std::shared_ptr<Material> material(const std::string& shader, const vec4& color,
                                   std::shared_ptr<Texture> tex = nullptr) {
  auto m = std::make_shared<Material>(shader);
  m->setColor(color);
  m->mainTexture = std::move(tex);
  return m;
}

// Returns the new object so that a caller can hang another component on it in the same statement.
GameObject& primitive(Scene& s, const std::string& name, PrimitiveType type, const vec3& pos,
                      std::shared_ptr<Material> mat, const vec3& scale = vec3(1.0f)) {
  GameObject& o = s.createObject(name);
  o.transform().setPosition(pos);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.primitive = type;
  r.material = std::move(mat);
  return o;
}

// Turns about the world's axes at a rate scaled by frame time: 45 degrees a second is a full turn
// in 8 seconds at any frame rate.
class Spin : public Component {
 public:
  vec3 degreesPerSecond{0.0f, 45.0f, 0.0f};
  void update() override { transform().rotate(degreesPerSecond * time().deltaTime(), Space::World); }
};

// Scrolls the material's texture along u, like a conveyor belt or an advertising board.
class ScrollTexture : public Component {
 public:
  // Texture widths a second: at 0.25 the picture passes once in 4 seconds.
  float speed = 0.25f;
  void update() override {
    // Does nothing on an object without a renderer, but a renderer that is there must have a
    // material. The offset belongs to the material, so every object sharing it would scroll as
    // well.
    if (auto* r = getComponent<MeshRenderer>()) {
      vec2& o = r->material->mainTextureOffset;
      // Dropping whole turns leaves a repeating picture looking the same and keeps the number
      // small, so it does not lose precision over a long run.
      o.x = std::fmod(o.x + speed * time().deltaTime(), 1.0f);
    }
  }
};

// Moves its object on the ground plane by the stick and counts button presses in a text.
class SandboxControls : public Component {
 public:
  // Both pointers are set by the scene builder after the component is made and are not owned here;
  // until then the checks below skip the work that needs them.
  OnScreenJoystick* stick = nullptr;
  Text* counter = nullptr;
  int presses = 0;
  void awake() override {
    // Registers the name that the button is bound to in the scene builder; the two strings must
    // stay the same.
    registerReceiver("Press", [this] {
      ++presses;
      if (counter) counter->text = "PRESSED " + std::to_string(presses);
    });
  }
  void update() override {
    if (!stick) return;
    const float dt = time().deltaTime();
    // Full stick is 3 units a second, so a frame of 1/60 s moves the object 0.05. The stick's
    // vertical axis becomes z, so the height does not change.
    transform().translate(vec3(stick->horizontal(), 0.0f, stick->vertical()) * (3.0f * dt), Space::World);
  }
};

class SandboxGuiLabel : public Component {
 public:
  void onGUI() override {
    Gui& gui = Gui::of(engine());
    GuiStyle style;
    style.fontSize = 22;
    style.textColor = {1.0f, 0.92f, 0.3f, 1.0f};
    style.alignment = TextAnchor::UpperCenter;
    // Read again on each call, so the label stays centred when the window changes size.
    const float w = static_cast<float>(Screen::of(engine()).width());
    gui.label({0.0f, 64.0f, w, 40.0f}, "GUI pass label", style);
    // Positions inside a group count from its corner. The inner group is 140 of the outer 200 wide
    // and cuts off what reaches past it, so the bar is drawn at full width and trimmed, not
    // squashed. Each beginGroup needs its own endGroup.
    gui.beginGroup({1040.0f, 80.0f, 200.0f, 24.0f});
    gui.box({0.0f, 0.0f, 200.0f, 24.0f});
    gui.beginGroup({0.0f, 0.0f, 140.0f, 24.0f});  // a bar filled to 70 %
    // The colour tints whatever is drawn next, so it is put back to keep the green from spreading
    // to later drawing.
    const vec4 old = gui.color;
    gui.color = {0.3f, 0.9f, 0.4f, 1.0f};
    gui.drawTexture({0.0f, 0.0f, 200.0f, 24.0f}, bar_);
    gui.color = old;
    gui.endGroup();
    gui.endGroup();
  }

 private:
  // Made once with the component, not on each GUI pass. It is plain white, so the colour set while
  // drawing decides how the bar looks.
  std::shared_ptr<Texture> bar_ = makePicture(4, 4, [](float, float) { return vec4(1.0f); });
};

}  // namespace

// Builds the world objects first and the canvas after them; the controlled object comes before the
// button and the stick because both are wired to its component.
void buildSandboxScene(Scene& s) {
  s.system<RenderSettings>().ambientLight = {0.38f, 0.40f, 0.45f, 1.0f};

  GameObject& cam = s.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0.0f, 4.5f, -9.0f});
  cam.transform().lookAt({0.0f, 0.8f, 0.0f});
  cam.addComponent<Camera>().fieldOfView = 55.0f;

  GameObject& sun = s.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun.addComponent<Light>();

  // Pitch stripes repeated over the plane.
  auto grass = makePicture(64, 64, [](float u, float) {
    // One dark and one light half across u. Repeated four times by the scale below, they give
    // eight stripes over the plane.
    return u < 0.5f ? vec4(0.25f, 0.55f, 0.22f, 1.0f) : vec4(0.30f, 0.62f, 0.26f, 1.0f);
  });
  auto ground = material("Mobile/Diffuse", vec4(1.0f), grass);
  ground->mainTextureScale = {4.0f, 4.0f};
  primitive(s, "Ground", PrimitiveType::Plane, {0.0f, 0.0f, 0.0f}, ground, {2.0f, 1.0f, 2.0f});

  primitive(s, "Box", PrimitiveType::Box, {-3.0f, 0.5f, 0.0f}, material("Mobile/Diffuse", {0.85f, 0.2f, 0.2f, 1.0f}))
      .addComponent<Spin>();
  GameObject& ball =
      primitive(s, "Sphere", PrimitiveType::Sphere, {-1.2f, 0.5f, -1.0f}, material("Mobile/Diffuse", vec4(0.95f)));
  ball.addComponent<BlobShadow>().size = 1.2f;
  primitive(s, "Capsule", PrimitiveType::Capsule, {0.6f, 1.0f, 0.5f},
            material("Mobile/Diffuse", {0.2f, 0.35f, 0.9f, 1.0f}))
      .addComponent<BlobShadow>();
  primitive(s, "Cylinder", PrimitiveType::Cylinder, {2.4f, 0.5f, 1.5f},
            material("Mobile/Diffuse", {0.95f, 0.8f, 0.2f, 1.0f}), {1.0f, 0.5f, 1.0f});

  // An advertising board with a scrolling picture.
  auto stripes = makePicture(128, 32, [](float u, float v) {
    // Four pairs of bands across the picture: u 0.3 gives 1.2, whose fraction 0.2 is below 0.5, so
    // it is pale; u 0.4 gives 0.6 and is blue. Whole pairs also let the picture join up with
    // itself as it scrolls.
    const bool band = std::fmod(u * 4.0f, 1.0f) < 0.5f;
    return band ? vec4(0.95f, 0.95f, 0.95f, 1.0f) : vec4(0.1f, 0.2f, 0.6f + 0.3f * v, 1.0f);
  });
  primitive(s, "Board", PrimitiveType::Box, {0.0f, 0.6f, 4.0f}, material("Mobile/Diffuse", vec4(1.0f), stripes),
            {8.0f, 1.2f, 0.2f})
      .addComponent<ScrollTexture>();

  // Blended objects, overlapping so their order shows.
  primitive(s, "Glass", PrimitiveType::Box, {1.5f, 1.0f, -2.0f},
            material("Transparent/Diffuse", {0.3f, 0.9f, 1.0f, 0.45f}), {1.2f, 2.0f, 0.3f});
  primitive(s, "Bubble", PrimitiveType::Sphere, {2.2f, 1.2f, -1.0f},
            material("Transparent/Diffuse", {1.0f, 0.4f, 0.8f, 0.5f}), vec3(1.4f));
  auto unlit = material("Unlit/Color", vec4(1.0f));
  // The orange goes into a colour property addressed by name, apart from the white that the helper
  // sets as the material's main colour.
  unlit->setColor("_UnlitColor", {1.0f, 0.55f, 0.1f, 1.0f});
  primitive(s, "Marker", PrimitiveType::Quad, {-3.5f, 2.3f, 1.0f}, unlit, vec3(0.8f));

  GameObject& sparks = s.createObject("Sparks");
  sparks.transform().setPosition({-1.0f, 0.1f, 1.8f});
  // At 40 a second and 1.2 seconds of life, about 48 sparks exist at once. They shrink and turn
  // from yellow to red, and the end colour's alpha of 0 makes them fade out instead of vanishing
  // suddenly.
  auto& ps = sparks.addComponent<ParticleSystem>();
  ps.emissionRate = 40.0f;
  ps.lifetime = 1.2f;
  ps.startSpeed = 2.5f;
  ps.startSize = 0.25f;
  ps.endSize = 0.05f;
  ps.startColor = {1.0f, 0.85f, 0.2f, 1.0f};
  ps.endColor = {1.0f, 0.2f, 0.1f, 0.0f};
  ps.gravity = {0.0f, -3.0f, 0.0f};

  GameObject& flag = s.createObject("Flag");
  flag.transform().setPosition({-2.0f, 2.4f, 2.0f});
  auto& sr = flag.addComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<Sprite>();
  sr.sprite->texture = makePicture(64, 40, [](float u, float) {
    return u < 0.33f ? vec4(0.1f, 0.3f, 0.9f, 1.0f) : u < 0.66f ? vec4(1.0f) : vec4(0.9f, 0.1f, 0.2f, 1.0f);
  });

  // The canvas.
  GameObject& ui = s.createObject("Canvas");
  ui.addComponent<Canvas>();
  // Creates a child with a RectTransform already placed, so later code can fetch that component
  // and rely on it being there.
  auto widget = [&](const std::string& name, GameObject& parent, Anchor a, vec2 offset, vec2 size) -> GameObject& {
    GameObject& o = s.createObject(name, &parent);
    o.addComponent<RectTransform>().place(a, offset, size);
    return o;
  };
  GameObject& title = widget("Title", ui, Anchor::Top, {0.0f, -12.0f}, {900.0f, 50.0f});
  auto& tt = title.addComponent<Text>();
  tt.text = "PITCH ARCADE SANDBOX";
  tt.fontSize = 36;
  tt.alignment = TextAnchor::MiddleCenter;

  auto shield = makePicture(64, 64, [](float u, float v) {
    // Distance from the picture's middle: inside 0.45 it is a disc shaded along v, outside it is
    // fully clear, so the square image shows as round.
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    return d < 0.45f ? vec4(1.0f, 1.0f - v * 0.6f, 0.2f, 1.0f) : vec4(0.0f);
  });
  GameObject& image = widget("Shield", ui, Anchor::TopLeft, {60.0f, -60.0f}, {96.0f, 96.0f});
  auto& img = image.addComponent<Image>();
  img.sprite = std::make_shared<Sprite>();
  img.sprite->texture = shield;
  img.color = {1.0f, 1.0f, 1.0f, 0.8f};

  GameObject& controls = s.createObject("Controlled");
  controls.transform().setPosition({0.0f, 0.25f, -3.0f});
  controls.transform().setLocalScale(vec3(0.5f));
  // No primitive is chosen, so the renderer's default shape is used.
  controls.addComponent<MeshRenderer>().material = material("Mobile/Diffuse", {0.9f, 0.5f, 0.9f, 1.0f});
  auto& sc = controls.addComponent<SandboxControls>();

  GameObject& button = widget("Button", ui, Anchor::BottomRight, {-130.0f, 70.0f}, {200.0f, 80.0f});
  button.addComponent<Image>().color = {0.15f, 0.45f, 0.85f, 0.9f};
  auto& b = button.addComponent<Button>();
  // The press goes by name to the receiver that SandboxControls registers in awake.
  b.bindPress(sc, "Press");
  GameObject& label = widget("Label", button, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  auto& lt = label.addComponent<Text>();
  lt.text = "PRESS";
  lt.fontSize = 28;
  lt.alignment = TextAnchor::MiddleCenter;
  // Presses are counted in the button's own caption, which therefore changes from "PRESS" to
  // "PRESSED 1" at the first press.
  sc.counter = &lt;

  GameObject& stick = widget("Joystick", ui, Anchor::BottomLeft, {130.0f, 130.0f}, {180.0f, 180.0f});
  // One white disc serves both the base and the knob; their image colours give them different
  // strengths, 0.3 and 0.75.
  auto disc = std::make_shared<Sprite>();
  disc->texture = makePicture(64, 64, [](float u, float v) {
    return vec4(1.0f, 1.0f, 1.0f, std::hypot(u - 0.5f, v - 0.5f) < 0.48f ? 1.0f : 0.0f);
  });
  auto& base = stick.addComponent<Image>();
  base.sprite = disc;
  base.color = {1.0f, 1.0f, 1.0f, 0.3f};
  auto& joy = stick.addComponent<OnScreenJoystick>();
  GameObject& handle = widget("Handle", stick, Anchor::Center, {0.0f, 0.0f}, {70.0f, 70.0f});
  auto& knob = handle.addComponent<Image>();
  knob.sprite = disc;
  knob.color = {1.0f, 1.0f, 1.0f, 0.75f};
  // The stick needs the knob's RectTransform to move it; the widget helper has already added one.
  joy.handle = handle.getComponent<RectTransform>();
  sc.stick = &joy;

  s.createObject("GuiLabel").addComponent<SandboxGuiLabel>();
}

}  // namespace pa
