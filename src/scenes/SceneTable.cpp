#include "scenes/SceneTable.h"

#include "scenes/DemoScene.h"

namespace pa {

void registerScenes(Engine& engine) {
  SceneManager& s = engine.scenes();
  s.add(0, "Demo", buildDemoScene);
}

}  // namespace pa
