#include "scenes/ShootoutScene.h"

#include <string>

#include "competition/CompetitionStore.h"
#include "competition/PenaltyShootout.h"
#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/GoalKeeperJumper.h"
#include "match/Ball.h"
#include "match/CompetitionSession.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "match/PitchMarkers.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchBall.h"
#include "scenes/MatchFigures.h"
#include "scenes/MatchKit.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SpotKickRig.h"
#include "scenes/Stadiums.h"
#include "scenes/TeamKits.h"

namespace pa {

namespace {

// The kicker stands behind the spot and a little to its left, facing the goal, so the camera
// behind and above it sees the ball; it looks down the line of the kick, so left on the stick is
// left in the goal.
const vec3 kKickerSpot{-0.9f, 0.0f, PenaltyShootout::kSpotZ - 1.1f};
const vec3 kCameraAt{0.0f, 4.0f, 8.0f};
const vec3 kCameraLooksAt{0.0f, 1.2f, pitch::kHalfLength - 1.0f};

}  // namespace

int shootoutStadium(Scene& scene) {
  // Read only: a damaged competition is the COMPETITIONS screen's to move aside.
  std::string error;
  const auto c = Competition::fromText(scene.engine().settings().getString(kCompetitionKey), error);
  const auto mine = c ? c->playerFixture() : std::nullopt;
  return mine ? c->fixtures[*mine].stadium : 1;
}

void buildShootoutScene(Scene& scene, int stadium) {
  using namespace pitch;
  const StadiumLook& look = stadiumDescription(stadium).look;
  separatePitchFromFigures(scene, buildStadium(scene, look));
  GameObject& centre = scene.createObject("Centre");

  GameObject& ballObj = buildBallBody(scene, {0.0f, 0.25f, PenaltyShootout::kSpotZ});
  Ball& ball = ballObj.addComponent<Ball>();

  // The goal judges nothing: the shoot-out watches the line itself.
  const SpotKickRig spotKick = buildSpotKickRig(scene, ball, centre, "Shootout Goal", kKickerSpot);
  GoalKeeper& keeper = *spotKick.keeper;
  GameObject& kicker = *spotKick.kicker;

  GameObject& camera = spotKickCamera(scene, kCameraAt, kCameraLooksAt, look.sky);
  // The controller gives the keeper and the kicks the difficulty; nothing of open play runs.
  CoreGame& core = camera.addComponent<CoreGame>();
  core.computerRating = sideRating(scene, "Visit");
  core.Ball = &ball;
  core.center = &centre;
  keeper.coreGame = &core;

  GameObject& canvas = canvasRoot(scene, "Shootout Canvas", 5);
  panel(scene, "Score Panel", canvas, Anchor::Top, {0.0f, -16.0f}, {760.0f, 70.0f}, kMenuPanel);
  Text& score = label(scene, "Shootout Score", canvas, Anchor::Top, {0.0f, -16.0f}, {740.0f, 70.0f}, "", 40);
  score.color = kMenuGold;
  Text& prompt = label(scene, "Shootout Prompt", canvas, Anchor::Top, {0.0f, -92.0f}, {1000.0f, 44.0f}, "", 28);
  RectTransform& plate =
      panel(scene, "Verdict Plate", canvas, Anchor::Center, {0.0f, 120.0f}, {520.0f, 100.0f}, kMenuPanel);
  Text& verdict =
      label(scene, "Shootout Verdict", plate.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "", 64);
  verdict.color = kMenuGold;
  RectTransform& frame =
      panel(scene, "Power Frame", canvas, Anchor::BottomRight, {-40.0f, 40.0f}, {408.0f, 30.0f}, kMenuPanel);
  RectTransform& fill = panel(scene, "Power Bar", frame.gameObject(), Anchor::Left, {4.0f, 0.0f}, {0.0f, 22.0f},
                              {1.0f, 0.45f, 0.1f, 1.0f});

  GameObject& rig = scene.createObject("Penalty Shootout");
  auto& s = rig.addComponent<PenaltyShootout>();
  s.Ball = &ball;
  s.keeper = &keeper;
  for (GameObject* child : keeper.gameObject().children()) {
    if (child->getComponent<GoalKeeperJumper>()) s.keeperDive = child;
  }
  s.kicker = &kicker;
  s.coreGame = &core;
  s.scoreText = &score;
  s.promptText = &prompt;
  s.verdictText = &verdict;
  s.powerBar = &fill;
  s.powerFrame = &frame.gameObject();
  s.verdictPlate = &plate.gameObject();
  // The kicker wears the kit of the side whose kick it is.
  const MatchKits kits = matchKits(scene);
  s.dressKicker = [kits, &kicker](bool home) { dyeFigure(kicker, home ? kits.home : kits.visiting); };
  // The person's competition match goes back to its screen; a shoot-out on its own to the title.
  s.leaveTo = CompetitionSession::of(scene.engine()) ? "Competitions" : "MenuStart";
  SettingsStore& store = scene.engine().settings();
  if (const std::string home = store.getString("Local"); !home.empty()) s.homeName = home;
  if (const std::string visit = store.getString("Visit"); !visit.empty()) s.visitName = visit;
}

}  // namespace pa
