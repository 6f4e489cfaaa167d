#include "scenes/SceneTable.h"

#include <string>

#include "scenes/CompetitionScene.h"
#include "scenes/EndScene.h"
#include "scenes/KeyScheme.h"
#include "scenes/MatchScene.h"
#include "scenes/MatchSnapshots.h"
#include "scenes/MenuScene.h"
#include "scenes/OnlineScene.h"
#include "scenes/OptionsScene.h"
#include "scenes/PracticeScene.h"
#include "scenes/ReplaysScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/SelectTeamsScene.h"
#include "scenes/ShootoutScene.h"
#include "scenes/Stadiums.h"
#include "scenes/TitleScene.h"

namespace pa {

namespace {
constexpr const auto& kStadiumIndex = scene_index::kStadium;
}  // namespace

void registerScenes(Engine& engine) {
  // The game's scenes answer to the game's keys.
  installKeyScheme(engine);
  registerSnapshotTypes(engine);
  SceneManager& s = engine.scenes();
  s.add(scene_index::kTitle, "MenuStart", buildTitleScene);
  s.add(scene_index::kMenu, "ModeMenu", buildMenuScene);
  for (int n = 1; n <= kStadiumCount; ++n) {
    s.add(kStadiumIndex[n - 1], "Stadium" + std::to_string(n), [n](Scene& scene) { buildStadiumScene(scene, n); });
  }
  // A one-player run of wins goes 2, 3, 4 and ends here.
  s.add(scene_index::kEnd, "EndScreen", buildEndScene);
  // Names the buttons load.
  s.add(scene_index::kTitle, "MainMenu", buildTitleScene);
  // Team selection, for person 1's side and for person 2's, before a friendly match.
  s.add(10, "SelectTeams", buildSelectTeamsScene);
  s.add(11, "SelectTeams 1", buildSelectTeamsScene1);
  s.add(12, "Replays", buildReplaysScene);
  s.add(13, "Options", buildOptionsScene);
  s.add(scene_index::kOnline, "Online", buildOnlineScene);
  s.add(scene_index::kCompetitions, "Competitions", buildCompetitionScene);
  // A drawn cup tie's penalties, at the stadium of the person's fixture.
  s.add(scene_index::kShootout, "Shootout", [](Scene& scene) { buildShootoutScene(scene, shootoutStadium(scene)); });
  s.add(kStadiumIndex[0], "Football_Match", [](Scene& scene) { buildStadiumScene(scene, 1); });
  s.add(kStadiumIndex[1], "Football_Match 2", [](Scene& scene) { buildStadiumScene(scene, 2); });
  // Developer scenes.
  s.add(92, "TwoPlayerMatch", [](Scene& scene) { buildMatchScene(scene, true); });
  s.add(90, "Sandbox", buildSandboxScene);
  s.add(91, "KeeperPractice", buildPracticeScene);
}

}  // namespace pa
