#include "competition/FixtureRunner.h"

#include <memory>

#include "competition/CompetitionStore.h"
#include "competition/PenaltyShootout.h"
#include "competition/ShootoutBot.h"
#include "frontend/FixtureReplays.h"
#include "match/CoreGame.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayRecorder.h"
#include "players/AutoPlay.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"
#include "scenes/ShootoutScene.h"
#include "scenes/Stadiums.h"

namespace pa {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Past the longest match (TimeMatch 60, about 50 minutes of play with its goals): a match that
// runs on beyond it is a fault, not a long game.
constexpr long long kLongestMatchFrames = 3LL * 60 * 60 * 60;
// A shoot-out of fifty kicks a side is far past any that could be played.
constexpr long long kLongestShootoutFrames = 100LL * 8 * 60;

}  // namespace

FixtureOutcome playFixture(const FixturePlay& p) {
  FixtureOutcome out;
  Engine engine(p.seed, SettingsStore::inMemory());
  engine.log().setEcho(false);
  SettingsStore& s = engine.settings();
  s.setString("Local", p.home);
  s.setString("Visit", p.visit);
  s.setString("KindCompetition", kCompetitionMatch);
  s.setInt("TimeMatch", p.timeMatch);
  s.setString("LevelOfDifficulty", p.difficulty);
  s.setString("Help", "off");
  // No advert stands in front of a match nobody watches.
  s.setString(HouseAds::kAdsKey, "off");
  registerScenes(engine);
  engine.setPicturesDrawn(false);
  engine.addSystem(std::make_shared<AutoPlay>(engine, p.seed));
  engine.addSystem(std::make_shared<ShootoutBot>(engine, p.seed));
  std::shared_ptr<ReplayRecorder> recorder;
  if (!p.replayFolder.empty()) {
    recorder =
        std::make_shared<ReplayRecorder>(engine, matchReplayHooks(), p.replayFolder, PA_VERSION, kFixtureReplaysKept);
    engine.addSystem(recorder);
  }
  const int stadium = p.stadium >= 1 && p.stadium <= kStadiumCount ? p.stadium : 1;
  if (!engine.loadSceneNow(scene_index::kStadium[stadium - 1])) return out;
  const CoreGame* core = engine.scene().findObjectOfType<CoreGame>();
  if (!core) return out;
  // The result is out when the controller's end-of-match counter has moved on.
  for (long long f = 0; core->konieclicznik < 1.5f && f < kLongestMatchFrames; ++f) engine.tick(kFrame);
  if (core->konieclicznik < 1.5f) return out;
  out.homeGoals = core->score_local;
  out.visitGoals = core->score_visiting;
  if (recorder) {
    recorder->finish();
    out.replay = recorder->path();
  }
  if (p.cup && out.homeGoals == out.visitGoals) {
    engine.loadSceneNow([stadium](Scene& scene) { buildShootoutScene(scene, stadium); }, "Shootout",
                        scene_index::kShootout);
    const PenaltyShootout* shootout = engine.scene().findObjectOfType<PenaltyShootout>();
    if (!shootout) return out;
    for (long long f = 0; !shootout->over() && f < kLongestShootoutFrames; ++f) engine.tick(kFrame);
    if (!shootout->over()) return out;
    out.penalties = std::pair{shootout->homeGoals, shootout->visitGoals};
  }
  out.finished = true;
  return out;
}

}  // namespace pa
