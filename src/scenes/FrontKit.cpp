/*
 * Assembles the objects that front-end screens are made of: the helpers create an object, add its
 * components and hand back a reference for the caller to adjust. A screen takes its stage, then a
 * canvas, then widgets hung from that canvas. The quit prompt is built from the same panels and
 * labels as the rest, and no state is kept here between calls.
 */
#include "scenes/FrontKit.h"

#include <algorithm>
#include <string>

#include "frontend/Animacjamenu.h"
#include "frontend/OptionsMenu.h"
#include "frontend/QuitPrompt.h"
#include "match/GlobalControl.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MatchFigures.h"
#include "scenes/MatchKit.h"
#include "scenes/OptionsScene.h"

namespace pa {

namespace {
// The menus' figures in their kit colours.
constexpr float kFigureScale = 1.0f;
}  // namespace

GameObject& menuStage(Scene& scene, const vec4& background, const vec3& cameraAt, const vec3& lookAt) {
  scene.createObject("GlobalObject").addComponent<GlobalControl>();
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(cameraAt);
  // The aim is worked out from where the camera stands, so the position has to be set first.
  camera.transform().lookAt(lookAt);
  auto& cam = camera.addComponent<Camera>();
  cam.backgroundColor = background;
  cam.fieldOfView = 40.0f;
  cam.nearClipPlane = 0.1f;
  GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({35.0f, 30.0f, 0.0f});
  sun.addComponent<Light>();
  return camera;
}

GameObject& canvasRoot(Scene& scene, const char* name, int sortingOrder) {
  GameObject& canvas = scene.createObject(name);
  canvas.addComponent<Canvas>().sortingOrder = sortingOrder;
  canvas.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  return canvas;
}

RectTransform& panel(Scene& scene, const char* name, GameObject& parent, Anchor anchor, const vec2& offset,
                     const vec2& size, const vec4& colour) {
  RectTransform& rt = widget(scene, name, parent, anchor, offset, size);
  auto& img = rt.gameObject().addComponent<Image>();
  img.color = colour;
  // A panel is decoration and lets clicks through to what lies under it; a caller that wants it to
  // block them switches this back on, as the quit shade does.
  img.raycastTarget = false;
  return rt;
}

Button& captionButton(Scene& scene, const char* name, GameObject& parent, Anchor anchor, const vec2& offset,
                      const vec2& size, const std::string& caption, int fontSize, const vec4& colour, Component& target,
                      const char* operation) {
  RectTransform& rt = widget(scene, name, parent, anchor, offset, size);
  rt.gameObject().addComponent<Image>().color = colour;
  auto& b = rt.gameObject().addComponent<Button>();
  // The operation is plain text, so a misspelt name still compiles.
  b.bindPress(target, operation);
  // Stretch with a zero size fills the parent, so the caption follows the button's own size and
  // needs no measurements.
  Text& t = label(scene, (std::string(name) + " Caption").c_str(), rt.gameObject(), Anchor::Stretch, {0.0f, 0.0f},
                  {0.0f, 0.0f}, caption, fontSize);
  t.color = {1.0f, 1.0f, 1.0f, 1.0f};
  return b;
}

// Calls `pixel` once for each texel, row by row, and stores four bytes for each, alpha being
// opaque. Neither w nor h may be negative, since both become unsigned before they are multiplied.
std::shared_ptr<Texture> paintedTexture(const char* name, int w, int h,
                                        const std::function<vec3(float, float)>& pixel) {
  auto t = std::make_shared<Texture>();
  t->path = name;
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Samples are taken at texel centres: with w = 4, x runs 0.125, 0.375, 0.625, 0.875 and
      // never reaches 0 or 1. The clamp keeps the byte casts below in range; they cut off the
      // fraction, so 0.5 gives 127.
      const vec3 c = glm::clamp(pixel((x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h)),
                                vec3(0.0f), vec3(1.0f));
      std::uint8_t* px =
          &t->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      px[0] = static_cast<std::uint8_t>(c.x * 255.0f);
      px[1] = static_cast<std::uint8_t>(c.y * 255.0f);
      px[2] = static_cast<std::uint8_t>(c.z * 255.0f);
      px[3] = 255;
    }
  }
  return t;
}

// The texture must not be null: its path is read to name the sprite.
std::shared_ptr<Sprite> spriteOf(const std::shared_ptr<Texture>& texture) {
  return std::make_shared<Sprite>(Sprite{texture->path, texture, {}});
}

GameObject& menuFigure(Scene& scene, const char* name, const vec3& at, float turn, const vec4& kit, bool crossArms) {
  GameObject& f = scene.createObject(name);
  f.transform().setPosition(at);
  f.transform().setEulerAngles({0.0f, turn, 0.0f});
  f.transform().setLocalScale(vec3(kFigureScale));
  // The single colour dyes the first material of the kit. This call also adds the Animation
  // component and its clips, so it comes before the idle loop.
  dressFigure(scene, f, kit, "animations/player");
  if (crossArms) {
    f.addComponent<Animacjamenu1>();
  } else {
    f.addComponent<Animacjamenu>();
  }
  return f;
}

// Builds the question hidden and leaves a QuitPrompt on an object of its own, which stays active
// while the shade is off. The box is a child of the shade, so one switch shows or hides the whole
// question.
void addQuitPrompt(Scene& scene, GameObject& canvas, bool pausesGame) {
  // A match's prompt names one key more, for the options.
  const float wide = pausesGame ? 860.0f : 640.0f;
  // The whole screen dims under the question and takes every click: nothing under it acts.
  RectTransform& shade =
      panel(scene, "Quit Shade", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.45f});
  shade.gameObject().getComponent<Image>()->raycastTarget = true;
  // Of the 220 units of height the question takes 30 to 100 from the top and the keys 30 to 90
  // from the bottom, which leaves 30 between them.
  RectTransform& box = panel(scene, "Quit Question", shade.gameObject(), Anchor::Center, {0.0f, 0.0f}, {wide, 220.0f},
                             {0.05f, 0.05f, 0.10f, 0.92f});
  label(scene, "Quit Text", box.gameObject(), Anchor::Top, {0.0f, -30.0f}, {600.0f, 70.0f}, say(scene, "quit.question"),
        48);
  label(scene, "Quit Keys", box.gameObject(), Anchor::Bottom, {0.0f, 30.0f}, {wide - 40.0f, 60.0f},
        say(scene, pausesGame ? "quit.keys_match" : "quit.keys"), 28);
  shade.gameObject().setActive(false);
  GameObject& holder = scene.createObject("Quit Prompt");
  auto& q = holder.addComponent<QuitPrompt>();
  q.panel = &shade.gameObject();
  q.pausesGame = pausesGame;
  if (pausesGame) {
    // Only a pausing prompt gets an options panel. The two refer to each other: the prompt holds
    // the panel, and the panel holds the shade as its returnTo.
    q.options = &buildOptionsPanel(scene, canvas, true);
    q.options->returnTo = q.panel;
  }
}

}  // namespace pa
