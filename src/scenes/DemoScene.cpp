/*
 * Builds the scene object by object: a camera and a sun, a striped sphere, a canvas with two lines
 * of text, and a clock object. Two small components bring it to life once attached: one turns the
 * sphere, the other emits an event every second and watches for the key that loads a match.
 */
#include "scenes/DemoScene.h"

#include "match/GlobalControl.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace pa {

namespace {

class DemoSpinner : public Component {
 public:
  float degreesPerSecond = 90.0f;
  // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees a
  // second, a 0.02 s frame turns 1.8 degrees and a full turn takes 4 s.
  void update() override { transform().rotate({0.0f, degreesPerSecond * time().deltaTime(), 0.0f}); }
};

// Counts the seconds as events, and starts a match on the confirm button.
class DemoTicker : public Component {
 public:
  void start() override { startRoutine("tick", tick()); }
  void update() override {
    if (input().getKeyDown("joystick button 10")) scene().engine().scenes().loadScene(2);
  }

 private:
  Routine tick() {
    // The loop has no end of its own; the wait in each pass hands control back to the frame loop,
    // and the first event, carrying 1, comes after one second.
    for (int second = 1;; ++second) {
      co_await wait(1.0f);
      engine().events().emit("demo", {{"second", second}});
    }
  }
};

// The text doubles as the object's name, and y is measured upwards from the centre of the canvas.
Text& line(Scene& scene, GameObject& canvas, const char* text, float y, int size) {
  GameObject& o = scene.createObject(text, &canvas);
  o.addComponent<RectTransform>().place(Anchor::Center, {0.0f, y}, {1100.0f, 90.0f});
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace

void buildDemoScene(Scene& scene) {
  scene.createObject("GlobalObject").addComponent<GlobalControl>();
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0.0f, 1.5f, -5.0f});
  camera.transform().lookAt({0.0f, 1.0f, 0.0f});
  camera.addComponent<Camera>().backgroundColor = {0.08f, 0.22f, 0.12f, 1.0f};
  scene.createObject("Sun").addComponent<Light>().transform().setEulerAngles({40.0f, -30.0f, 0.0f});

  GameObject& marker = scene.createObject("Marker");
  marker.transform().setPosition({0.0f, 1.0f, 0.0f});
  marker.transform().setLocalScale(vec3(1.2f));
  auto& ball = marker.addComponent<MeshRenderer>();
  ball.primitive = PrimitiveType::Sphere;
  ball.material = colourMaterial({0.95f, 0.95f, 0.95f, 1.0f});
  GameObject& band = scene.createObject("Band", &marker);
  // As a child, the band turns with the marker and inherits its scale: 1.02 x 1.2 = 1.224 across
  // against the sphere's 1.2, which keeps the stripe outside the surface.
  band.transform().setLocalScale({1.02f, 0.07f, 1.02f});
  auto& stripe = band.addComponent<MeshRenderer>();
  stripe.primitive = PrimitiveType::Cylinder;
  stripe.material = colourMaterial({0.10f, 0.30f, 0.85f, 1.0f});
  marker.addComponent<DemoSpinner>();

  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  line(scene, canvas, "PITCH ARCADE", 250.0f, 72);
  line(scene, canvas, "Press Return (or A on a gamepad) to kick off a match", -230.0f, 30);

  scene.createObject("Clock").addComponent<DemoTicker>();
}

}  // namespace pa
