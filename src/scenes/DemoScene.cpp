#include "scenes/DemoScene.h"

#include "platform/core/Engine.h"

namespace pa {

namespace {

class DemoSpinner : public Component {
 public:
  float degreesPerSecond = 90.0f;
  void update() override { transform().rotate({0.0f, degreesPerSecond * time().deltaTime(), 0.0f}); }
};

class DemoTicker : public Component {
 public:
  void start() override { startRoutine("tick", tick()); }

 private:
  Routine tick() {
    for (int second = 1;; ++second) {
      co_await wait(1.0f);
      engine().events().emit("demo", {{"second", second}});
    }
  }
};

}  // namespace

void buildDemoScene(Scene& scene) {
  GameObject& marker = scene.createObject("Marker");
  marker.transform().setPosition({0.0f, 1.0f, 0.0f});
  marker.addComponent<DemoSpinner>();
  GameObject& clock = scene.createObject("Clock");
  clock.addComponent<DemoTicker>();
}

}  // namespace pa
