#include "scenes/MatchScene.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>

#include "competition/CompetitionStore.h"
#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CompetitionSession.h"
#include "match/CoreGame.h"
#include "match/GlobalControl.h"
#include "match/Goal.h"
#include "match/OnlineMatchHUD.h"
#include "match/PitchMarkers.h"
#include "match/RotateSelector.h"
#include "match/TeamShield.h"
#include "match/globalnyzmieniacz.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "presentation/Camerawork.h"
#include "presentation/InsetWhileShown.h"
#include "presentation/LevelHorizon.h"
#include "presentation/MyCamera.h"
#include "presentation/ScreenCapturing.h"
#include "presentation/Shadow.h"
#include "scenes/MatchBall.h"
#include "scenes/MatchFigures.h"
#include "scenes/MatchKit.h"
#include "scenes/MatchPrefabs.h"
#include "scenes/MatchScreen.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneTable.h"
#include "scenes/Stadium.h"
#include "scenes/TeamKits.h"
#include "scenes/Teams.h"
#include "stadium/test.h"

namespace pa {

namespace {

// A computer attacker aims this far off the goal's centre (the posts stand 3 out): its
// shots, spread by 5 degrees either way, then mostly beat a keeper who waits in the middle
// without going wide.
constexpr float kGoalAimAcross = 1.0f;
// Goal sounds. The announcer's call (one-shot at 0.7 of its source) leads; the goal volume's
// source is quieter, so the net's knock and the crowd's roar (0.7 of it, 0.42) sit under it.
constexpr float kGoalVolumeLoudness = 0.6f;
// The closing-minutes crowd bed is shorter than the 20 s it is meant to last: it loops until
// the controller stops it.
constexpr bool kLoopClosingMinutes = true;
// The ball-return ring reaches from under the ground to 25 up, higher than any lob flies.
constexpr float kReturnBottom = -5.0f;
constexpr float kReturnTop = 25.0f;
// The pointer's tip sits just outside the ring (radius 0.7).
constexpr float kPointerReach = 0.85f;

// The match camera. It sits on the near side (x below the ball, where its bound x <= 10 keeps
// it) looking across the pitch at the far terraces. At 17 units out and 10 up it is about 19.7
// units from the ball; a 40 degree view is then 14.3 units tall there, so a 1.8-unit player
// stands about 80 pixels tall at 1280x720 near the centre (a little less after the 30 degree
// tilt, more in the foreground), and the picture spans about 25 units along the pitch: the
// carrier, the nearest team-mates (formation spots 10 units apart) and, from 12 units out,
// the goal being attacked.
const vec3 kCameraOffset{-17.0f, 10.0f, 0.0f};
constexpr float kCameraFieldOfView = 40.0f;
// The camera travels along the touchline to 4 units short of either goal line, where a ball on
// the line is 13 degrees off straight across; the view turns at most 10 degrees, which still
// frames that ball (half the picture's width is 33 degrees), so left on the stick always attacks.
constexpr float kCameraMaxZ = pitch::kHalfLength - 4.0f;
constexpr float kCameraMaxYaw = 10.0f;
// The goal view: an inset at the bottom middle while a goal banner is up, between the touch
// sticks and buttons and under the banner, clear of the clock, the bars and the turbo signs
// along the top.
const vec4 kGoalViewRect{0.37f, 0.04f, 0.26f, 0.26f};
constexpr float kGoalViewFieldOfView = 60.0f;

// The badges lie on the grass where the match camera always looks, between the centre circle
// (radius 4.5) and the penalty boxes (from 22 out): 4 units across, 8 from the halfway line,
// both in the kick-off picture. Over the stripes, under the white lines; a little of the grass
// shows through the paint. Over the far terraces they sat behind the top of the screen.
constexpr float kBadgeSize = 4.0f;
constexpr float kBadgeFromCentre = 8.0f;
constexpr float kBadgeLift = 0.015f;  // under the blob shadows (0.02) too
const vec4 kBadgePaint{1.0f, 1.0f, 1.0f, 0.7f};
constexpr float kBadgePixels = 128.0f;  // tools/make_textures.py draws them 128 px square

// The marker under a steered player: a ring with a pointer toward the stick. Its pointer
// turns the whole marker; the model below it undoes the pointer's fixed turn so it lies flat.
GameObject& marker(Scene& scene, const char* tag, const vec4& c, GameObject* parent) {
  GameObject& m = scene.createObject(tag, parent);
  m.setTag(tag);
  m.transform().setEulerAngles(RotateSelector::kModelTurn);
  GameObject& model = scene.createObject(std::string(tag) + " Model", &m);
  model.transform().setLocalRotation(glm::inverse(eulerToQuat(RotateSelector::kModelTurn)));
  auto material = colourMaterial(c, "Transparent/Diffuse");
  GameObject& ring = scene.createObject(std::string(tag) + " Ring", &model);
  ring.transform().setLocalScale({1.4f, 0.01f, 1.4f});
  auto& r = ring.addComponent<MeshRenderer>();
  r.primitive = PrimitiveType::Cylinder;
  r.material = material;
  GameObject& arrow = scene.createObject(std::string(tag) + " Pointer", &model);
  arrow.transform().setLocalPosition({0.0f, 0.0f, kPointerReach});
  arrow.transform().setLocalEulerAngles({0.0f, 45.0f, 0.0f});
  arrow.transform().setLocalScale({0.35f, 0.01f, 0.35f});
  auto& a = arrow.addComponent<MeshRenderer>();
  a.primitive = PrimitiveType::Box;
  a.material = material;
  return m;
}

using GoalSpots = std::array<GameObject*, 2>;

// The points a computer attacker runs at and shoots at: on the goal line, off the centre
// toward one post or the other (players take turns), each facing into the pitch, since an
// attacker's distance in front of the line is its z in the spot's own frame.
GoalSpots goalSpots(Scene& scene, const char* name, const vec3& centre, float yaw) {
  GoalSpots spots{};
  for (int side = 0; side < 2; ++side) {
    GameObject& g = scene.createObject(std::string(name) + (side ? " Right" : " Left"));
    g.transform().setPosition(centre + vec3(side ? kGoalAimAcross : -kGoalAimAcross, 0.0f, 0.0f));
    g.transform().setEulerAngles({0.0f, yaw, 0.0f});
    spots[static_cast<std::size_t>(side)] = &g;
  }
  return spots;
}

// Active means two people play on one device; the mode switch sets it from the menu's choice.
// Person 2's marker is its child, so it shows only in a two-person match.
GameObject& buildModeMarker(Scene& scene) {
  GameObject& modeMarker = scene.createObject("TwoPlayersMode");
  modeMarker.setActive(false);
  GameObject& o = scene.createObject("Mode Switch");
  o.addComponent<AudioSource>();
  auto& sw = o.addComponent<globalnyzmieniacz>();
  sw.zmieniaczyk = &modeMarker;
  sw.monety = matchSound(scene, "coin");
  return modeMarker;
}

// The ball, its effects and its shadow, then the markers under the steered players.
Ball& buildBall(Scene& scene, GameObject& modeMarker) {
  GameObject& ballObj = buildBallBody(scene, {0.0f, kBallRadius, 0.0f});
  ballObj.addComponent<AudioSource>().clip = matchSound(scene, "kick");
  Ball& ball = ballObj.addComponent<Ball>();
  ball.zmieniacztrybu = &modeMarker;
  ball.ogien = &particleEffect(scene, "Fire", ballObj, {1.0f, 0.7f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.0f, 0.0f}, 60.0f, 1.0f);
  ball.blysk = &particleEffect(scene, "Home Glow", ballObj, vec4(0.3f, 0.5f, 1.0f, 0.8f), vec4(0.3f, 0.5f, 1.0f, 0.0f),
                               25.0f, 0.4f);
  ball.blysk2 = &particleEffect(scene, "Visiting Glow", ballObj, vec4(1.0f, 0.3f, 0.3f, 0.8f),
                                vec4(1.0f, 0.3f, 0.3f, 0.0f), 25.0f, 0.4f);
  ball.implozja = &particleEffect(scene, "Visiting Implosion", ballObj, {1.0f, 0.2f, 0.2f, 1.0f},
                                  {1.0f, 1.0f, 1.0f, 0.0f}, 90.0f, 4.0f);
  ball.implozja2 = &particleEffect(scene, "Home Implosion", ballObj, {0.2f, 0.4f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
                                   90.0f, 4.0f);
  GameObject& boom = scene.createObject("Implosion Sound", &ballObj);
  auto& a = boom.addComponent<AudioSource>();
  a.clip = matchSound(scene, "implosion");
  a.playOnAwake = true;
  ball.dzwiekimplozji = &boom;
  GameObject& shadow = scene.createObject("Ball Shadow");
  shadow.setTag("ShadowBall");
  shadow.addComponent<BlobShadow>().size = 0.6f;
  shadow.addComponent<Shadow>();
  marker(scene, "PlayerSelected", {0.3f, 0.6f, 1.0f, 0.8f}, nullptr).addComponent<RotateSelector>();
  marker(scene, "PlayerSelected2", {1.0f, 0.4f, 0.3f, 0.8f}, &modeMarker).addComponent<RotateSelector1>();
  return ball;
}

struct Keepers {
  GoalKeeper& home;
  GoalKeeper& visiting;
};

// Both teams, each running at the goal spots of the end it attacks, and both keepers.
Keepers buildTeams(Scene& scene, GameObject& modeMarker, GameObject& centre, Ball& ball, const GoalSpots& homeGoalSpots,
                   const GoalSpots& visitingGoalSpots) {
  using namespace pitch;
  for (int i = 0; i < 5; ++i) {
    buildFieldPlayer(scene, "PlayerTeam1", i, kFormation[i], false, &modeMarker, visitingGoalSpots[i % 2]);
  }
  for (int i = 0; i < 5; ++i) {
    buildFieldPlayer(scene, "OponentTeam", i, kFormation[i], true, &modeMarker, homeGoalSpots[i % 2]);
  }
  GoalKeeper& homeKeeper = buildKeeper(scene, "GoalKeeper", homeKeeperSpot(), false, &centre, kKeeperDiveLayer);
  GoalKeeper& visitingKeeper =
      buildKeeper(scene, "GoalKeeper_Opponent", visitingKeeperSpot(), true, &centre, kKeeperDiveLayer);
  separateKeeperDive(scene);
  homeKeeper.Ball = &ball;
  visitingKeeper.Ball = &ball;
  // The stadium's tilt followers (the corner flags) lean with person 1's stick through the ball.
  for (test* t : scene.findObjectsOfType<test>()) t->Ball = &ball;
  return {homeKeeper, visitingKeeper};
}

// The camera carries the controller and its sounds; it follows play from the near side.
CoreGame& buildMatchCamera(Scene& scene, const StadiumLook& look, Ball& ball, GameObject& centre,
                           GameObject& modeMarker, const Keepers& keepers) {
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(kCameraOffset);
  camera.transform().lookAt({0.0f, 0.0f, 0.0f});
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = kCameraFieldOfView;
  cam.nearClipPlane = 1.0f;  // the pitch lines lie a few millimetres apart
  cam.farClipPlane = 300.0f;
  cam.backgroundColor = look.sky;
  auto& follow = camera.addComponent<MyCamera>();
  follow.Ball = &ball;
  follow.targetOffsetPos = kCameraOffset;
  follow.maxZ = kCameraMaxZ;
  follow.maxYaw = kCameraMaxYaw;
  camera.addComponent<ScreenCapturing>();
  camera.addComponent<AudioSource>().loop = kLoopClosingMinutes;
  CoreGame& core = camera.addComponent<CoreGame>();
  // Team ratings make a competition's opponents differ; a friendly (and every replay of one
  // recorded before ratings) plays the difficulty's row as it stands.
  if (scene.engine().settings().getString("KindCompetition") == kCompetitionMatch) {
    core.computerRating = sideRating(scene, "Visit");
  }
  // The person's competition match goes back to the COMPETITIONS screen.
  if (CompetitionSession::of(scene.engine())) core.afterMatchScene = scene_index::kCompetitions;
  // Every match opens with the kick-off step, as after a goal, so that every field player is
  // sent from its spot into play (the ball stays on the centre spot: no keeper's throw).
  core.state = CoreGame::InGameState::KICK_OFF;
  core.countdownScene = scene_index::kMenu;
  core.stadiumIndexes.assign(std::begin(scene_index::kStadium), std::end(scene_index::kStadium));
  // Both machines of an online match play its own variant (kick-off and goal pause).
  const GlobalControl* control = GlobalControl::Instance(scene.engine());
  if (control && control->online) {
    core.kindCompetition = CoreGame::eKindCompetition::ONLINE;
    camera.addComponent<OnlineMatchHUD>();
  }
  keepers.home.coreGame = &core;
  keepers.visiting.coreGame = &core;
  core.Ball = &ball;
  core.center = &centre;
  core.zmieniacztrybu = &modeMarker;
  core.finalSound = matchSound(scene, "final_minutes");
  core.gwizdek = matchSound(scene, "whistle");
  core.remisowa = matchSound(scene, "draw");
  core.wygral = matchSound(scene, "win");
  core.koniecgry = matchSound(scene, "game_over");
  return core;
}

// The goal view: the overhead rig swings toward an end while a banner is up; its camera keeps
// the horizon level and shows as an inset only then.
void buildGoalView(Scene& scene, Ball& ball, const MatchScreen& screen, const vec4& sky) {
  GameObject& gol1 = *screen.visitorsGoalBanner;
  GameObject& gol2 = *screen.homeGoalBanner;
  GameObject& rig = scene.createObject("Goal View");
  auto& work = rig.addComponent<Camerawork>();
  work.kamera = &rig;
  work.pilka = &ball.gameObject();
  work.Ball = &ball;
  work.golsrodek1 = &gol2;  // home scored at the visiting end
  work.golsrodek2 = &gol1;
  GameObject& lens = scene.createObject("Goal View Camera", &rig);
  lens.addComponent<LevelHorizon>();
  auto& inset = lens.addComponent<Camera>();
  inset.fieldOfView = kGoalViewFieldOfView;
  inset.nearClipPlane = 0.5f;
  inset.farClipPlane = 300.0f;
  inset.depth = 1.0f;
  inset.rect = kGoalViewRect;
  inset.backgroundColor = sky;
  inset.setEnabled(false);
  auto& show = lens.addComponent<InsetWhileShown>();
  show.camera = &inset;
  show.watched = {&gol1, &gol2};
}

// A goal volume inside the goal whose line lies at `lineZ`, forward axis out of the goal
// toward the pitch.
void buildGoalVolume(Scene& scene, const char* name, float lineZ, GoalKeeper& keeper, CoreGame& core,
                     const MatchScreen& screen) {
  using namespace pitch;
  const float back = lineZ > 0.0f ? 1.0f : -1.0f;
  GameObject& g = triggerVolume(scene, name, {0.0f, kGoalHeight * 0.5f, lineZ + back * (kGoalDepth * 0.5f + 0.1f)},
                                {kGoalHalfWidth * 2.0f, kGoalHeight, kGoalDepth - 0.2f});
  g.transform().setEulerAngles({0.0f, back > 0.0f ? 180.0f : 0.0f, 0.0f});
  auto& a = g.addComponent<AudioSource>();
  a.clip = matchSound(scene, "goal_net");
  a.setVolume(kGoalVolumeLoudness);
  Goal& goal = g.addComponent<Goal>();
  goal.goalKeeper = &keeper.gameObject();
  goal.gol1 = screen.visitorsGoalBanner;
  goal.gol2 = screen.homeGoalBanner;
  goal.ingame = &core;
  goal.coreGame = &core;
  goal.goal_tlum = matchSound(scene, "crowd_roar");
}

// Both goal volumes, then a marker of each keeper's area at the keeper's spot.
void buildGoals(Scene& scene, const Keepers& keepers, CoreGame& core, const MatchScreen& screen) {
  buildGoalVolume(scene, "Home Goal Volume", -pitch::kHalfLength, keepers.home, core, screen);
  buildGoalVolume(scene, "Visiting Goal Volume", pitch::kHalfLength, keepers.visiting, core, screen);
  for (GoalKeeper* k : {&keepers.home, &keepers.visiting}) {
    GameObject& a = scene.createObject("Area Marker");
    a.transform().setPosition(k->gameObject().transform().position());
    a.addComponent<Area>().goalkeeper = k;
  }
}

// Beyond the boards: a field player that gets out restarts play from the formation, and a
// ball behind the boards comes back into the home half. The return ring past the kick-off
// volumes is tall, and a floor under the whole stadium catches anything that falls past the
// edge of the ground. Closer in, bands for the ball alone start at the backs of the boards as
// drawn, above them (a ball lobbed over or come to rest on top goes back at once), and at the
// backs of their solids down to the ground: no ball lies behind the boards.
void buildOutOfPlay(Scene& scene, CoreGame& core, Ball& ball, GameObject& centre) {
  using namespace pitch;
  const float outX = kHalfWidth + 3.5f;
  const float outZ = kHalfLength + 4.5f;
  for (float s : {-1.0f, 1.0f}) {
    for (GameObject* v :
         {&triggerVolume(scene, "Kick-off Volume", {s * outX, 1.5f, 0.0f}, {2.0f, 3.0f, outZ * 2.0f}),
          &triggerVolume(scene, "Kick-off Volume", {0.0f, 1.5f, s * outZ}, {outX * 2.0f, 3.0f, 2.0f})}) {
      v->addComponent<przesuwacz>().coreGame = &core;
    }
  }
  auto ballReturn = [&](const vec3& at, const vec3& size) -> GameObject& {
    GameObject& v = triggerVolume(scene, "Ball Return", at, size);
    auto& k = v.addComponent<kikof>();
    k.Ball = &ball;
    k.center = &centre;
    return v;
  };
  for (float s : {-1.0f, 1.0f}) {
    ballReturn({s * (outX + 2.5f), 10.0f, 0.0f}, {3.0f, 30.0f, (outZ + 4.0f) * 2.0f});
    ballReturn({0.0f, 10.0f, s * (outZ + 2.5f)}, {(outX + 4.0f) * 2.0f, 30.0f, 3.0f});
  }
  scene.system<PhysicsWorld>().setLayerCollision(kBallReturnLayer, kFigureLayer, false);
  scene.system<PhysicsWorld>().setLayerCollision(kBallReturnLayer, kPitchLayer, false);
  const float ringX = outX + 4.0f;
  const float ringZ = outZ + 4.0f;
  struct Band {
    float fromX, fromZ, low, high;
  };
  for (const Band& b : {Band{kBoardsBackX, kBoardsBackZ, kBoardHeight, kReturnTop},
                        Band{kBoardsSolidX, kBoardsSolidZ, kReturnBottom, kBoardHeight}}) {
    const float y = (b.low + b.high) * 0.5f;
    const float h = b.high - b.low;
    for (float s : {-1.0f, 1.0f}) {
      ballReturn({s * (b.fromX + ringX) * 0.5f, y, 0.0f}, {ringX - b.fromX, h, ringZ * 2.0f})
          .setLayer(kBallReturnLayer);
      ballReturn({0.0f, y, s * (b.fromZ + ringZ) * 0.5f}, {ringX * 2.0f, h, ringZ - b.fromZ})
          .setLayer(kBallReturnLayer);
    }
  }
  ballReturn({0.0f, -8.0f, 0.0f}, {200.0f, 4.0f, 200.0f});
}

// The teams' badges painted on the grass, each in its own side's half, reading upright from
// the near side.
void buildBadges(Scene& scene) {
  for (bool visiting : {false, true}) {
    GameObject& s = scene.createObject(visiting ? "Visit Shield" : "Local Shield");
    s.transform().setPosition({0.0f, kBadgeLift, visiting ? kBadgeFromCentre : -kBadgeFromCentre});
    s.transform().setEulerAngles({90.0f, 90.0f, 0.0f});
    s.transform().setLocalScale(vec3(kBadgeSize * SpriteRenderer::kPixelsPerUnit / kBadgePixels));
    s.addComponent<SpriteRenderer>().color = kBadgePaint;
    TeamShield& shield = visiting ? static_cast<TeamShield&>(s.addComponent<AskVisitShield>())
                                  : static_cast<TeamShield&>(s.addComponent<AskLocalShield>());
    shield.shields.clear();
    for (const char* team : kTeamNames) {
      if (auto badge = resources(scene).sprite(std::string("Textures/shield_") + team)) {
        auto named = std::make_shared<Sprite>(*badge);
        named->name = team;
        shield.shields.push_back(named);
      }
    }
    shield.shields.resize(10);
  }
}

}  // namespace

void buildMatchScene(Scene& scene, bool twoPlayers, const StadiumLook& look) {
  using namespace pitch;
  registerMatchPrefabs(scene.engine());
  // The one GlobalControl survives from the title; a scene entered first brings its own.
  GlobalControl& fresh = scene.createObject("GlobalObject").addComponent<GlobalControl>();
  GlobalControl* global = GlobalControl::Instance(scene.engine());
  if (twoPlayers) (global ? *global : fresh).zmieniacztrybu = -1.0f;
  // Figures are held at their height and never need to feel the pitch under them: the pitch
  // gets a layer of its own that the figures' layer does not pair with, which spares every
  // figure a convex test and two contact reports a step. The ball keeps bouncing on it.
  StadiumObjects stadium = buildStadium(scene, look);
  separatePitchFromFigures(scene, stadium);

  GameObject& centre = scene.createObject("Centre");
  const GoalSpots homeGoalSpots = goalSpots(scene, "Home Goal", homeGoalCentre(), 0.0f);
  const GoalSpots visitingGoalSpots = goalSpots(scene, "Visiting Goal", visitingGoalCentre(), 180.0f);
  GameObject& modeMarker = buildModeMarker(scene);
  Ball& ball = buildBall(scene, modeMarker);
  const Keepers keepers = buildTeams(scene, modeMarker, centre, ball, homeGoalSpots, visitingGoalSpots);
  CoreGame& core = buildMatchCamera(scene, look, ball, centre, modeMarker, keepers);
  const MatchScreen screen = buildMatchScreen(scene, ball, core);
  buildGoalView(scene, ball, screen, look.sky);
  buildGoals(scene, keepers, core, screen);
  buildOutOfPlay(scene, core, ball, centre);
  buildBadges(scene);
}

}  // namespace pa
