#include "scenes/SceneTable.h"

#include "scenes/DemoScene.h"
#include "scenes/SandboxScene.h"

namespace pa {

void registerScenes(Engine& engine) {
  SceneManager& s = engine.scenes();
  s.add(0, "Demo", buildDemoScene);
  s.add(90, "Sandbox", buildSandboxScene);
}

}  // namespace pa
