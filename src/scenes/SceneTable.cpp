#include "scenes/SceneTable.h"

#include "scenes/DemoScene.h"
#include "scenes/MatchScene.h"
#include "scenes/PracticeScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/SelectTeamsScene.h"

namespace pa {

void registerScenes(Engine& engine) {
  SceneManager& s = engine.scenes();
  // Until the title screen exists, the demo stands in for it under the title's name.
  s.add(0, "MenuStart", buildDemoScene);
  s.add(2, "Stadium1", [](Scene& scene) { buildMatchScene(scene); });
  // Team selection and the friendly matches it leads to.
  s.add(10, "SelectTeams", buildSelectTeamsScene);
  s.add(11, "SelectTeams 1", buildSelectTeamsScene1);
  s.add(12, "Football_Match", [](Scene& scene) { buildMatchScene(scene); });
  s.add(13, "Football_Match 2", [](Scene& scene) { buildMatchScene(scene, true); });
  s.add(92, "TwoPlayerMatch", [](Scene& scene) { buildMatchScene(scene, true); });
  s.add(90, "Sandbox", buildSandboxScene);
  s.add(91, "KeeperPractice", buildPracticeScene);
}

}  // namespace pa
