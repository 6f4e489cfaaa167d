#include "scenes/MatchScene.h"

#include <memory>
#include <string>

#include "frontend/RotateSelector.h"
#include "goalkeepers/GoalKeeper.h"
#include "goalkeepers/GoalKeeperJumper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/GlobalControl.h"
#include "match/Goal.h"
#include "match/PauseResumeHUD.h"
#include "match/PitchMarkers.h"
#include "match/ScoreHUD.h"
#include "match/ScorerTimeHUD.h"
#include "match/TeamShield.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "players/Player.h"
#include "presentation/ControlWidgets.h"
#include "presentation/Gol.h"
#include "scenes/MatchPrefabs.h"
#include "scenes/PitchGeometry.h"
#include "scenes/SceneKit.h"
#include "scenes/Stadium.h"

namespace pa {

namespace {

// The ball. The throw of a keeper adds the force d x 500 for one 0.02 s step, a change of
// velocity of 10 d / m for a throw vector d of 10 to 25 units: a mass of 6 sends it at 17 to
// 40 units per second, a firm throw along the ground. The tackle's impulse (25 forward, 20 up)
// then pokes the ball on at about 4 units per second and lifts it 3.3: a loose ball that the
// tackler can run onto. The pass pull (distance x 2.5) bends a pass by about 4 units/s2 at 10
// units. Radius 0.25 against players 1.8 tall reads well from the stand camera. A little drag
// slows a rolling ball over a few seconds so passes die before the boards.
constexpr float kBallRadius = 0.25f;
constexpr float kBallMass = 6.0f;
constexpr float kBallDrag = 0.35f;
constexpr float kBallAngularDrag = 0.6f;
// Bounciness multiplies with the surface hit (boards 0.9, posts 1, nets 0.05).
constexpr float kBallBounce = 0.7f;
// Goal sounds. The announcer's call (one-shot at 0.7 of its source) leads; the goal volume's
// source is quieter, so the net's knock and the crowd's roar (0.7 of it, 0.42) sit under it.
constexpr float kGoalVolumeLoudness = 0.6f;
// The closing-minutes crowd bed is shorter than the 20 s it is meant to last: it loops until
// the controller stops it.
constexpr bool kLoopClosingMinutes = true;
// Players and keepers stand in a capsule 0.8 wide and 1.8 tall, feet at the origin.
constexpr float kPlayerRadius = 0.4f;
constexpr float kPlayerHeight = 1.8f;
// Base pace of the field players: a person runs at up to 6 x 1.2 = 7.2 units a second, so
// the 60-unit pitch takes about eight seconds; attackers are a touch quicker.
constexpr float kDefenderSpeed = 1.0f;
constexpr float kAttackerSpeed = 1.1f;
// How far an off-ball player strays from its formation spot toward the ball: far enough to
// offer a pass and close down, near enough that a side keeps its shape instead of swarming.
constexpr float kOffBallRange = 6.0f;
// The home turbo's multiplier with one person playing: faster than the usual 1.2, as with two.
constexpr float kHomeTurbo = 1.6f;
// The keeper's dive trigger: a little wider than the 7-unit goal mouth and taller than the
// bar, from 1 to 8 units in front of the keeper, so a 20 units/s shot is judged about 0.35 s
// before it arrives, time for a dive to slide across.
const vec3 kDiveTriggerSize{8.0f, 3.0f, 7.0f};
const vec3 kDiveTriggerCentre{0.0f, 1.5f, 4.5f};

const vec4 kHomeKit{0.10f, 0.30f, 0.85f, 1.0f};
const vec4 kVisitingKit{0.85f, 0.12f, 0.12f, 1.0f};
const vec4 kHomeKeeperKit{0.95f, 0.80f, 0.10f, 1.0f};
const vec4 kVisitingKeeperKit{0.15f, 0.75f, 0.30f, 1.0f};

std::shared_ptr<AudioClip> sound(Scene& scene, const char* name) {
  return resources(scene).audioClip(std::string("Sounds/") + name);
}

// A figure standing in a kinematic capsule: its rig if the rig data is there, else a capsule.
void dressFigure(Scene& scene, GameObject& obj, const vec4& kit, const char* clipLibrary) {
  obj.addComponent<CapsuleCollider>(kPlayerRadius, kPlayerHeight, 1).setCenter({0.0f, kPlayerHeight * 0.5f, 0.0f});
  obj.addComponent<Rigidbody>().setKinematic(true);
  obj.addComponent<AudioSource>();
  auto& anim = obj.addComponent<Animation>();
  if (auto clips = resources(scene).clips(clipLibrary)) anim.addClips(*clips);
  if (auto rig = resources(scene).rig("rigs/figure")) {
    buildRig(obj, *rig);
    // The rig's "kit" material is shared by the figure's bones: give it this side's colours.
    const int kitSlot = [&] {
      for (std::size_t i = 0; i < rig->materials.size(); ++i) {
        if (rig->materials[i].name == "kit") return static_cast<int>(i);
      }
      return -1;
    }();
    if (kitSlot >= 0) {
      const vec4 authored = rig->materials[static_cast<std::size_t>(kitSlot)].color;
      std::vector<GameObject*> stack{&obj};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        auto* m = o->getComponent<MeshRenderer>();
        if (m && m->material && m->material->getColor() == authored) m->material->setColor("_Color", kit);
        for (GameObject* c : o->children()) stack.push_back(c);
      }
    }
  } else {
    GameObject& body = scene.createObject(obj.name() + " Body", &obj);
    body.transform().setLocalPosition({0.0f, kPlayerHeight * 0.5f, 0.0f});
    body.transform().setLocalScale({kPlayerRadius * 2.0f, kPlayerHeight * 0.5f, kPlayerRadius * 2.0f});
    auto& r = body.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Capsule;
    r.material = colourMaterial(kit);
  }
  GameObject& dust = scene.createObject(obj.name() + " Dust", &obj);
  auto& smoke = dust.addComponent<ParticleSystem>();
  smoke.playOnAwake = false;
  smoke.emissionRate = 12.0f;
  smoke.lifetime = 0.6f;
  smoke.startSpeed = 0.6f;
  smoke.startSize = 0.25f;
  smoke.endSize = 0.6f;
  smoke.startColor = {0.75f, 0.70f, 0.60f, 0.6f};
  smoke.endColor = {0.75f, 0.70f, 0.60f, 0.0f};
  GameObject& shade = scene.createObject(obj.name() + " Shadow", &obj);
  shade.addComponent<BlobShadow>().size = 1.2f;
}

GameObject& makePlayer(Scene& scene, const char* tag, int index, const pitch::Spot& spot, bool visiting,
                       GameObject* modeMarker, GameObject* attackedGoal) {
  const float sign = visiting ? -1.0f : 1.0f;
  GameObject& obj = scene.createObject(std::string(visiting ? "Visitor " : "Home ") + std::to_string(index + 1));
  obj.setTag(tag);
  obj.transform().setPosition({spot.x * sign, pitch::kPlayerHeight, spot.z * sign});
  obj.transform().setEulerAngles({0.0f, visiting ? 180.0f : 0.0f, 0.0f});
  dressFigure(scene, obj, visiting ? kVisitingKit : kHomeKit, "animations/player");
  Player& p = obj.addComponent<Player>();
  p.type = static_cast<Player::TypePlayer>(spot.role);
  p.Speed = spot.role == 2 ? kAttackerSpeed : kDefenderSpeed;
  p.ustawiaczturbodzialacza = kHomeTurbo;
  p.maxDistanceFromPosition = kOffBallRange;
  p.zmieniacztrybuny = modeMarker;
  p.goalPosition = attackedGoal;
  p.Name = obj.name();
  p.skid = sound(scene, "skid");
  p.pass_sound = sound(scene, "kick");
  return obj;
}

GoalKeeper& makeKeeper(Scene& scene, const char* tag, const vec3& spot, bool visiting, GameObject* centre) {
  GameObject& obj = scene.createObject(visiting ? "Visiting Keeper" : "Home Keeper");
  obj.setTag(tag);
  obj.transform().setPosition(spot);
  obj.transform().setEulerAngles({0.0f, visiting ? 180.0f : 0.0f, 0.0f});
  dressFigure(scene, obj, visiting ? kVisitingKeeperKit : kHomeKeeperKit, "animations/goalkeeper");
  GoalKeeper& gk = obj.addComponent<GoalKeeper>();
  gk.centro_campo = centre;
  gk.Name = obj.name();
  gk.kick = sound(scene, "kick");
  gk.hitGround = sound(scene, "kick");
  // The dive trigger rides in front of the keeper and turns with it.
  GameObject& dive = scene.createObject(obj.name() + " Dive Trigger", &obj);
  dive.transform().setLocalPosition(kDiveTriggerCentre);
  dive.addComponent<BoxCollider>(kDiveTriggerSize).setTrigger(true);
  dive.addComponent<GoalKeeperJumper>();
  return gk;
}

GameObject& effect(Scene& scene, const char* name, GameObject& parent, const vec4& from, const vec4& to, float rate,
                   float speed) {
  GameObject& o = scene.createObject(name, &parent);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.emissionRate = rate;
  ps.startSpeed = speed;
  ps.lifetime = 0.5f;
  ps.startSize = 0.35f;
  ps.endSize = 0.1f;
  ps.startColor = from;
  ps.endColor = to;
  ps.spreadAngle = 60.0f;
  return o;
}

GameObject& marker(Scene& scene, const char* tag, const vec4& c) {
  GameObject& m = scene.createObject(tag);
  m.setTag(tag);
  GameObject& ring = scene.createObject(std::string(tag) + " Ring", &m);
  ring.transform().setLocalScale({1.4f, 0.01f, 1.4f});
  auto& r = ring.addComponent<MeshRenderer>();
  r.primitive = PrimitiveType::Cylinder;
  r.material = colourMaterial(c, "Transparent/Diffuse");
  return m;
}

// A bar for the GUI, 8 x 64 pixels, from `top` down to `bottom`.
std::shared_ptr<Texture> barTexture(const vec3& top, const vec3& bottom) {
  auto t = std::make_shared<Texture>();
  t->path = "bar";
  t->width = 8;
  t->height = 64;
  t->rgba.resize(8 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    const vec3 c = glm::mix(top, bottom, y / 63.0f);
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* px = &t->rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
      px[0] = static_cast<std::uint8_t>(c.x * 255.0f);
      px[1] = static_cast<std::uint8_t>(c.y * 255.0f);
      px[2] = static_cast<std::uint8_t>(c.z * 255.0f);
      px[3] = 255;
    }
  }
  return t;
}

// A trigger box that nothing collides with.
GameObject& volume(Scene& scene, const char* name, const vec3& at, const vec3& size) {
  GameObject& v = scene.createObject(name);
  v.transform().setPosition(at);
  v.addComponent<BoxCollider>(size).setTrigger(true);
  return v;
}

RectTransform& widget(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset,
                      const vec2& size) {
  GameObject& w = scene.createObject(name, &canvas);
  auto& rt = w.addComponent<RectTransform>();
  rt.place(anchor, offset, size);
  return rt;
}

Text& label(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset, const vec2& size,
            const char* text, int fontSize) {
  GameObject& o = widget(scene, name, canvas, anchor, offset, size).gameObject();
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace

GoalKeeper& buildKeeper(Scene& scene, const char* tag, const vec3& spot, bool visiting, GameObject* centre) {
  return makeKeeper(scene, tag, spot, visiting, centre);
}

void buildMatchScene(Scene& scene, bool twoPlayers) {
  using namespace pitch;
  registerMatchPrefabs(scene.engine());
  scene.createObject("GlobalObject").addComponent<GlobalControl>();
  buildStadium(scene);

  GameObject& centre = scene.createObject("Centre");
  GameObject& homeGoalSpot = scene.createObject("Home Goal");
  homeGoalSpot.transform().setPosition(homeGoalCentre());
  GameObject& visitingGoalSpot = scene.createObject("Visiting Goal");
  visitingGoalSpot.transform().setPosition(visitingGoalCentre());

  // Active means two people play on one device; the mode switch sets it from the menu's choice.
  GameObject& modeMarker = scene.createObject("TwoPlayersMode");
  modeMarker.setActive(twoPlayers);

  // The ball, its effects and its shadow.
  GameObject& ballObj = scene.createObject("Ball");
  ballObj.setTag("Ball");
  ballObj.transform().setPosition({0.0f, kBallRadius, 0.0f});
  ballObj.addComponent<SphereCollider>(kBallRadius).setBounciness(kBallBounce);
  Rigidbody& ballBody = ballObj.addComponent<Rigidbody>();
  ballBody.setMass(kBallMass);
  ballBody.setDrag(kBallDrag);
  ballBody.setAngularDrag(kBallAngularDrag);
  ballObj.addComponent<AudioSource>().clip = sound(scene, "kick");
  {
    GameObject& look = scene.createObject("Ball Mesh", &ballObj);
    look.transform().setLocalScale(vec3(kBallRadius * 2.0f));
    auto& r = look.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Sphere;
    r.material = colourMaterial({0.97f, 0.97f, 0.97f, 1.0f});
    scene.createObject("Ball Blob", &ballObj).addComponent<BlobShadow>().size = 0.7f;
  }
  Ball& ball = ballObj.addComponent<Ball>();
  ball.zmieniacztrybu = &modeMarker;
  ball.ogien = &effect(scene, "Fire", ballObj, {1.0f, 0.7f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.0f, 0.0f}, 60.0f, 1.0f);
  ball.blysk = &effect(scene, "Home Glow", ballObj, vec4(0.3f, 0.5f, 1.0f, 0.8f), vec4(0.3f, 0.5f, 1.0f, 0.0f), 25.0f, 0.4f);
  ball.blysk2 = &effect(scene, "Visiting Glow", ballObj, vec4(1.0f, 0.3f, 0.3f, 0.8f), vec4(1.0f, 0.3f, 0.3f, 0.0f), 25.0f, 0.4f);
  ball.implozja = &effect(scene, "Visiting Implosion", ballObj, {1.0f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, 90.0f, 4.0f);
  ball.implozja2 = &effect(scene, "Home Implosion", ballObj, {0.2f, 0.4f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, 90.0f, 4.0f);
  {
    GameObject& boom = scene.createObject("Implosion Sound", &ballObj);
    auto& a = boom.addComponent<AudioSource>();
    a.clip = sound(scene, "implosion");
    a.playOnAwake = true;
    ball.dzwiekimplozji = &boom;
  }
  GameObject& shadow = scene.createObject("Ball Shadow");
  shadow.setTag("ShadowBall");
  shadow.addComponent<BlobShadow>().size = 0.6f;
  marker(scene, "PlayerSelected", {0.3f, 0.6f, 1.0f, 0.8f}).addComponent<RotateSelector>();
  marker(scene, "PlayerSelected2", {1.0f, 0.4f, 0.3f, 0.8f}).addComponent<RotateSelector1>();

  // Both teams and keepers.
  for (int i = 0; i < 5; ++i) makePlayer(scene, "PlayerTeam1", i, kFormation[i], false, &modeMarker, &visitingGoalSpot);
  for (int i = 0; i < 5; ++i) makePlayer(scene, "OponentTeam", i, kFormation[i], true, &modeMarker, &homeGoalSpot);
  GoalKeeper& homeKeeper = makeKeeper(scene, "GoalKeeper", homeKeeperSpot(), false, &centre);
  GoalKeeper& visitingKeeper = makeKeeper(scene, "GoalKeeper_Opponent", visitingKeeperSpot(), true, &centre);
  homeKeeper.Ball = &ball;
  visitingKeeper.Ball = &ball;

  // The camera carries the controller and its sounds; it watches from the stand.
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({30.0f, 24.0f, 0.0f});
  camera.transform().lookAt({0.0f, 0.0f, 0.0f});
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 50.0f;
  cam.nearClipPlane = 1.0f;  // the pitch lines lie a few millimetres apart
  cam.backgroundColor = {0.38f, 0.56f, 0.80f, 1.0f};
  camera.addComponent<AudioSource>().loop = kLoopClosingMinutes;
  CoreGame& core = camera.addComponent<CoreGame>();
  // Every match opens with the kick-off step, as after a goal, so that every field player is
  // sent from its spot into play (the ball stays on the centre spot: no keeper's throw).
  core.state = CoreGame::InGameState::KICK_OFF;
  homeKeeper.coreGame = &core;
  visitingKeeper.coreGame = &core;
  core.Ball = &ball;
  core.center = &centre;
  core.zmieniacztrybu = &modeMarker;
  core.finalSound = sound(scene, "final_minutes");
  core.gwizdek = sound(scene, "whistle");
  core.remisowa = sound(scene, "draw");
  core.wygral = sound(scene, "win");
  core.koniecgry = sound(scene, "game_over");

  // The screen: clock, score, pause, banners and the touch controls.
  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  Text& clock = label(scene, "Clock", canvas, Anchor::Top, {-90.0f, -16.0f}, {150.0f, 50.0f}, "00:00", 34);
  core.scorerTime = &clock.gameObject().addComponent<ScorerTimeHUD>();
  label(scene, "Score", canvas, Anchor::Top, {90.0f, -16.0f}, {150.0f, 50.0f}, "0-0", 34)
      .gameObject()
      .addComponent<ScoreHUD>();
  {
    RectTransform& p = widget(scene, "Pause", canvas, Anchor::TopRight, {-16.0f, -16.0f}, {64.0f, 64.0f});
    auto pauseSprite = std::make_shared<Sprite>(Sprite{"pause", nullptr, {}});
    auto continueSprite = std::make_shared<Sprite>(Sprite{"continue", nullptr, {}});
    auto& img = p.gameObject().addComponent<Image>();
    img.color = {1.0f, 1.0f, 1.0f, 0.6f};
    img.sprite = pauseSprite;
    auto& hud = p.gameObject().addComponent<PauseResumeHUD>();
    hud.pauseSprite = pauseSprite;
    hud.continueSprite = continueSprite;
    p.gameObject().addComponent<Button>().bindPress(hud, "OnClick");
    label(scene, "Pause Mark", p.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "II", 30).color = {0, 0, 0, 1};
  }
  {
    // Back to the title (an interstitial first).
    RectTransform& h = widget(scene, "Home", canvas, Anchor::TopLeft, {16.0f, -16.0f}, {64.0f, 64.0f});
    h.gameObject().addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.6f};
    h.gameObject().addComponent<Button>().bindPress(ball, "MainMenu");
    label(scene, "Home Mark", h.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "<", 34).color = {0, 0, 0, 1};
  }
  core.gameover = &label(scene, "Game Over", canvas, Anchor::Center, {0.0f, 0.0f}, {700.0f, 120.0f}, "GAME OVER", 80).gameObject();
  core.player1win = &label(scene, "Home Wins", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f}, "HOME WINS!", 80).gameObject();
  core.player2win = &label(scene, "Visitors Win", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f}, "VISITORS WIN", 80).gameObject();
  core.remis = &label(scene, "Draw", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f}, "DRAW", 80).gameObject();
  core.FameText = &label(scene, "Fame", canvas, Anchor::Center, {0.0f, -50.0f}, {600.0f, 60.0f}, "+30 FAME", 44).gameObject();
  GameObject& gol1 = label(scene, "Visitors Goal Banner", canvas, Anchor::Center, {0.0f, 120.0f}, {700.0f, 120.0f}, "GOAL!", 96).gameObject();
  GameObject& gol2 = label(scene, "Home Goal Banner", canvas, Anchor::Center, {0.0f, 120.0f}, {700.0f, 120.0f}, "GOAL!", 96).gameObject();
  // One announcer per banner: it calls the goal and takes the banner down again.
  for (GameObject* banner : {&gol1, &gol2}) {
    GameObject& o = scene.createObject(banner->name() + " Call");
    o.addComponent<AudioSource>();
    Gol& call = o.addComponent<Gol>();
    call.gol = banner;
    call.gol1 = sound(scene, "goal_call1");
    call.gol2 = sound(scene, "goal_call2");
    call.gol3 = sound(scene, "goal_call3");
  }

  // The turbo of each side: a word on the screen and flames around the steered player's marker.
  GameObject& turboHome = label(scene, "Home Turbo", canvas, Anchor::TopLeft, {100.0f, -20.0f}, {260.0f, 50.0f}, "TURBO!", 40).gameObject();
  turboHome.getComponent<Text>()->color = {0.4f, 0.7f, 1.0f, 1.0f};
  GameObject& turboAway = label(scene, "Visiting Turbo", canvas, Anchor::TopRight, {-100.0f, -20.0f}, {260.0f, 50.0f}, "TURBO!", 40).gameObject();
  turboAway.getComponent<Text>()->color = {1.0f, 0.45f, 0.35f, 1.0f};
  GameObject& flamesHome = effect(scene, "Home Turbo Flames", *scene.findWithTag("PlayerSelected"), {0.3f, 0.6f, 1.0f, 0.9f}, {0.9f, 0.9f, 1.0f, 0.0f}, 50.0f, 2.0f);
  GameObject& flamesAway = effect(scene, "Visiting Turbo Flames", *scene.findWithTag("PlayerSelected2"), {1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.9f, 0.3f, 0.0f}, 50.0f, 2.0f);
  const auto powerBar = barTexture({1.0f, 0.85f, 0.1f}, {0.95f, 0.15f, 0.05f});
  const auto staminaBar = barTexture({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
  for (Player* p : scene.findObjectsOfType<Player>()) {
    p->turbo1 = &turboHome;
    p->mgla1 = &flamesHome;
    p->turbo2 = &turboAway;
    p->mgla2 = &flamesAway;
    p->barTexture = powerBar;
    p->barStaminaTexture = staminaBar;
  }

  // Touch controls, shown once the screen is touched. Side 2's only matter with two players.
  auto& touch = canvas.addComponent<TouchControls>();
  auto touchSide = [&](const char* prefix, Anchor stickAnchor, float sx, Anchor buttonAnchor, float bx, bool second) {
    RectTransform& stick = widget(scene, (std::string(prefix) + " Stick").c_str(), canvas, stickAnchor, {sx, 40.0f}, {220.0f, 220.0f});
    stick.gameObject().addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.25f};
    auto& js = stick.gameObject().addComponent<OnScreenJoystick>();
    stick.gameObject().addComponent<JoystickDisabler>();
    RectTransform& kick = widget(scene, (std::string(prefix) + " Shoot").c_str(), canvas, buttonAnchor, {bx, 40.0f}, {120.0f, 120.0f});
    kick.gameObject().addComponent<Image>().color = {1.0f, 0.4f, 0.3f, 0.5f};
    kick.gameObject().addComponent<Shoot>().Ball = &ball;
    auto& kb = kick.gameObject().addComponent<Button>();
    kb.bindPress(ball, second ? "Kickp2" : "Kickp1");
    kb.bindRelease(ball, second ? "Kickp2Up" : "Kickp1Up");
    RectTransform& pass = widget(scene, (std::string(prefix) + " Pass").c_str(), canvas, buttonAnchor, {bx + (bx > 0 ? 140.0f : -140.0f), 40.0f}, {110.0f, 110.0f});
    pass.gameObject().addComponent<Image>().color = {0.3f, 0.6f, 1.0f, 0.5f};
    pass.gameObject().addComponent<Pass>().Ball = &ball;
    pass.gameObject().addComponent<Button>().bindPress(ball, second ? "Passp2" : "Passp1");
    for (GameObject* o : {&stick.gameObject(), &kick.gameObject(), &pass.gameObject()}) {
      o->setActive(false);
      touch.widgets.push_back(o);
    }
    if (second) {
      ball.joystick2 = &stick.gameObject();
      ball.variableJoystick2 = &js;
      ball.kick2 = &kick.gameObject();
    } else {
      ball.joystick1 = &stick.gameObject();
      ball.variableJoystick1 = &js;
      ball.kick1 = &kick.gameObject();
    }
  };
  touchSide("Side 1", Anchor::BottomLeft, 40.0f, Anchor::BottomRight, -40.0f, false);
  touchSide("Side 2", Anchor::TopLeft, 40.0f, Anchor::TopRight, -200.0f, true);
  widget(scene, "Controls", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}).gameObject().addComponent<PlatformsWithoutDPad>();

  // Goal volumes inside each goal, forward axis out of the goal toward the pitch.
  auto goalVolume = [&](const char* name, float lineZ, GoalKeeper& keeper) {
    const float back = lineZ > 0.0f ? 1.0f : -1.0f;
    GameObject& g = volume(scene, name, {0.0f, kGoalHeight * 0.5f, lineZ + back * (kGoalDepth * 0.5f + 0.1f)},
                           {kGoalHalfWidth * 2.0f, kGoalHeight, kGoalDepth - 0.2f});
    g.transform().setEulerAngles({0.0f, back > 0.0f ? 180.0f : 0.0f, 0.0f});
    auto& a = g.addComponent<AudioSource>();
    a.clip = sound(scene, "goal_net");
    a.setVolume(kGoalVolumeLoudness);
    Goal& goal = g.addComponent<Goal>();
    goal.goalKeeper = &keeper.gameObject();
    goal.gol1 = &gol1;
    goal.gol2 = &gol2;
    goal.ingame = &core;
    goal.coreGame = &core;
    goal.goal_tlum = sound(scene, "crowd_roar");
  };
  goalVolume("Home Goal Volume", -kHalfLength, homeKeeper);
  goalVolume("Visiting Goal Volume", kHalfLength, visitingKeeper);
  for (GoalKeeper* k : {&homeKeeper, &visitingKeeper}) {
    GameObject& a = scene.createObject("Area Marker");
    a.transform().setPosition(k->gameObject().transform().position());
    a.addComponent<Area>().goalkeeper = k;
  }

  // Beyond the boards: a field player that gets out restarts play from the formation, and a
  // ball that flies out comes back into the home half. The return ring is tall, and a floor
  // under the whole stadium catches anything that falls past the edge of the ground.
  const float outX = kHalfWidth + 3.5f;
  const float outZ = kHalfLength + 4.5f;
  for (float s : {-1.0f, 1.0f}) {
    for (GameObject* v : {&volume(scene, "Kick-off Volume", {s * outX, 1.5f, 0.0f}, {2.0f, 3.0f, outZ * 2.0f}),
                          &volume(scene, "Kick-off Volume", {0.0f, 1.5f, s * outZ}, {outX * 2.0f, 3.0f, 2.0f})}) {
      v->addComponent<przesuwacz>().coreGame = &core;
    }
  }
  auto ballReturn = [&](const vec3& at, const vec3& size) {
    auto& k = volume(scene, "Ball Return", at, size).addComponent<kikof>();
    k.Ball = &ball;
    k.center = &centre;
  };
  for (float s : {-1.0f, 1.0f}) {
    ballReturn({s * (outX + 2.5f), 10.0f, 0.0f}, {3.0f, 30.0f, (outZ + 4.0f) * 2.0f});
    ballReturn({0.0f, 10.0f, s * (outZ + 2.5f)}, {(outX + 4.0f) * 2.0f, 30.0f, 3.0f});
  }
  ballReturn({0.0f, -8.0f, 0.0f}, {200.0f, 4.0f, 200.0f});

  // The teams' badges over the stand.
  for (bool visiting : {false, true}) {
    GameObject& s = scene.createObject(visiting ? "Visit Shield" : "Local Shield");
    s.transform().setPosition({-kHalfWidth - 4.0f, 4.0f, visiting ? 8.0f : -8.0f});
    s.transform().setEulerAngles({0.0f, -90.0f, 0.0f});
    s.addComponent<SpriteRenderer>();
    TeamShield& shield = visiting ? static_cast<TeamShield&>(s.addComponent<AskVisitShield>())
                                  : static_cast<TeamShield&>(s.addComponent<AskLocalShield>());
    shield.shields.clear();
    for (const char* team : {"France", "England", "Spain", "Brazil", "Argentina", "Italy", "EEUU", "Germany"}) {
      if (auto badge = resources(scene).sprite(std::string("Textures/shield_") + team)) {
        auto named = std::make_shared<Sprite>(*badge);
        named->name = team;
        shield.shields.push_back(named);
      }
    }
    shield.shields.resize(10);
  }
}

}  // namespace pa
