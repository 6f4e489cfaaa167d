#include "scenes/MatchScreen.h"

#include <memory>
#include <string>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/GlobalControl.h"
#include "match/PauseResumeHUD.h"
#include "match/ScoreHUD.h"
#include "match/ScorerTimeHUD.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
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
#include "presentation/KickOffSides.h"
#include "presentation/Nitroactive.h"
#include "presentation/PauseSign.h"
#include "presentation/ProgressBarBehaviour.h"
#include "presentation/TouchAsButtons.h"
#include "scenes/MatchKit.h"
#include "scenes/PitchGeometry.h"
#include "scenes/TeamKits.h"

namespace pa {

namespace {
// The possession bars sit beside the home and pause buttons at the top corners, clear of the
// clock and the score in the middle.
constexpr float kBarTop = -24.0f;
const vec2 kBarSize{300.0f, 30.0f};
// What the HUD writes stands on plates this dark, readable on the brightest crowd.
const vec4 kHudPlate{0.03f, 0.05f, 0.12f, 0.8f};
const vec2 kScoreboardPlate{360.0f, 58.0f};
const vec2 kSidesPlate{760.0f, 52.0f};
const vec4 kSidesPlateColour{0.04f, 0.04f, 0.05f, 0.88f};
constexpr float kBarInset = 4.0f;
constexpr int kBarFontSize = 20;
// Width units a second: an emptied bar drains in about a second.
constexpr std::int32_t kBarSpeed = 300;
// The turbo sign: white capitals on a plate in the side's colour, right under the side's bar,
// readable over the crowd, the boards and the grass alike.
const vec2 kTurboSignSize{260.0f, 50.0f};
constexpr float kTurboSignTop = -60.0f;
constexpr int kTurboFontSize = 40;
const vec4 kTurboText{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kHomeTurboPlate{0.05f, 0.22f, 0.70f, 0.92f};
const vec4 kVisitingTurboPlate{0.72f, 0.12f, 0.05f, 0.92f};
// The turbo's first kick: a spray of sparks off the ball for the 3 s of the flash, where
// every eye already is.
constexpr float kNitroRate = 140.0f;
constexpr float kNitroSpeed = 6.0f;
constexpr float kNitroSparkSize = 0.5f;
// The widgets a player reads at the top corners and the middle: the recorder of the attract
// clip takes them off the picture.
const char* const kHudWidgets[] = {"Scoreboard Plate",    "Clock", "Score", "Pause Plate", "Pause", "Home Possession",
                                   "Visiting Possession", "Home"};

void hideGraphics(GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->setEnabled(false);
  }
  for (GameObject* child : o.children()) hideGraphics(*child);
}

// A steered player's marker, shown or not (person 2's is hidden outside two-person matches).
GameObject& markerTagged(Scene& scene, const char* tag) {
  for (const auto& o : scene.objects()) {
    if (o->compareTag(tag)) return *o;
  }
  return scene.createObject(tag);
}
}  // namespace

MatchScreen buildMatchScreen(Scene& scene, Ball& ball, CoreGame& core) {
  // The screen: clock, score, pause, banners and the touch controls.
  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  // The clock and the score stand on a dark plate: behind them is a crowd of every colour.
  widget(scene, "Scoreboard Plate", canvas, Anchor::Top, {0.0f, -12.0f}, kScoreboardPlate)
      .gameObject()
      .addComponent<Image>()
      .color = kHudPlate;
  Text& clock = label(scene, "Clock", canvas, Anchor::Top, {-90.0f, -16.0f}, {150.0f, 50.0f}, "00:00", 34);
  core.scorerTime = &clock.gameObject().addComponent<ScorerTimeHUD>();
  label(scene, "Score", canvas, Anchor::Top, {90.0f, -16.0f}, {150.0f, 50.0f}, "0-0", 34)
      .gameObject()
      .addComponent<ScoreHUD>();
  {
    widget(scene, "Pause Plate", canvas, Anchor::TopRight, {-16.0f, -16.0f}, {64.0f, 64.0f})
        .gameObject()
        .addComponent<Image>()
        .color = {1.0f, 1.0f, 1.0f, 0.6f};
    RectTransform& p = widget(scene, "Pause", canvas, Anchor::TopRight, {-16.0f, -16.0f}, {64.0f, 64.0f});
    auto pauseSprite = resources(scene).sprite("Textures/pause");
    auto continueSprite = resources(scene).sprite("Textures/continue");
    auto& img = p.gameObject().addComponent<Image>();
    img.sprite = pauseSprite;
    auto& hud = p.gameObject().addComponent<PauseResumeHUD>();
    hud.pauseSprite = pauseSprite;
    hud.continueSprite = continueSprite;
    p.gameObject().addComponent<Button>().bindPress(hud, "OnClick");
    Text& paused =
        label(scene, "Paused", canvas, Anchor::Center, {0.0f, 0.0f}, {700.0f, 140.0f}, say(scene, "match.paused"), 96);
    paused.gameObject().setActive(false);
    auto& sign = p.gameObject().addComponent<PauseSign>();
    sign.hud = &hud;
    sign.sign = &paused.gameObject();
  }
  // Each side's possession bar: the turbo's charge, read as a percentage.
  {
    auto bar = [&](const char* name, Anchor anchor, float x, const vec4& colour) -> PossessionBar* {
      RectTransform& frame = widget(scene, name, canvas, anchor, {x, kBarTop}, kBarSize);
      frame.gameObject().addComponent<Image>().color = kHudPlate;
      RectTransform& fill = widget(scene, (std::string(name) + " Fill").c_str(), frame.gameObject(), Anchor::Left,
                                   {kBarInset, 0.0f}, kBarSize - vec2(kBarInset * 2.0f));
      fill.gameObject().addComponent<Image>().color = colour;
      Text& text = label(scene, (std::string(name) + " Text").c_str(), frame.gameObject(), Anchor::Stretch,
                         {0.0f, 0.0f}, {0.0f, 0.0f}, "0 %", kBarFontSize);
      PossessionBar* b = anchor == Anchor::TopLeft
                             ? static_cast<PossessionBar*>(&frame.gameObject().addComponent<ProgressBarBehaviour>())
                             : static_cast<PossessionBar*>(&frame.gameObject().addComponent<ProgressBarBehaviour1>());
      b->m_FillRect = &fill;
      b->m_AttachedText = &text;
      b->ProgressSpeed = kBarSpeed;
      b->coreGame = &core;
      return b;
    };
    auto* home = static_cast<ProgressBarBehaviour*>(
        bar("Home Possession", Anchor::TopLeft, 100.0f, {0.25f, 0.55f, 1.0f, 0.95f}));
    auto* away = static_cast<ProgressBarBehaviour1*>(
        bar("Visiting Possession", Anchor::TopRight, -100.0f, {1.0f, 0.35f, 0.25f, 0.95f}));
    for (Player* p : scene.findObjectsOfType<Player>()) {
      p->ProgressBarBehaviour = home;
      p->ProgressBarBehaviour1 = away;
    }
  }
  {
    // Back to the title (an interstitial first).
    RectTransform& h = widget(scene, "Home", canvas, Anchor::TopLeft, {16.0f, -16.0f}, {64.0f, 64.0f});
    h.gameObject().addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.6f};
    h.gameObject().addComponent<Button>().bindPress(ball, "MainMenu");
    label(scene, "Home Mark", h.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "<", 34).color = {0, 0, 0,
                                                                                                             1};
  }
  {
    // Who plays which way, at the kick-off, under the clock and clear of the players' heads.
    RectTransform& plate = widget(scene, "Sides Plate", canvas, Anchor::Top, {0.0f, -96.0f}, kSidesPlate);
    // Any shirt colour reads on it: the darkest are lifted, and nothing shows through.
    plate.gameObject().addComponent<Image>().color = kSidesPlateColour;
    auto& sides = scene.createObject("Kick-off Sides").addComponent<KickOffSides>();
    sides.plate = &plate.gameObject();
    for (int i = 0; i < 2; ++i) {
      const std::string name = "Sides Line " + std::to_string(i + 1);
      sides.lines[static_cast<std::size_t>(i)] =
          &label(scene, name.c_str(), canvas, Anchor::Top, {0.0f, -100.0f - 44.0f * static_cast<float>(i)},
                 {kSidesPlate.x, 44.0f}, "", 32);
    }
    sides.modeMarker = core.zmieniacztrybu;
    const MatchKits kits = matchKits(scene);
    sides.shirts = {*kits.home.colours[0], *kits.visiting.colours[0]};
    sides.homeGoal = pitch::homeGoalCentre();
    sides.visitingGoal = pitch::visitingGoalCentre();
  }
  core.gameover = &label(scene, "Game Over", canvas, Anchor::Center, {0.0f, 0.0f}, {700.0f, 120.0f},
                         say(scene, "match.game_over"), 80)
                       .gameObject();
  core.player1win = &label(scene, "Home Wins", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f},
                           say(scene, "match.home_wins"), 80)
                         .gameObject();
  core.player2win = &label(scene, "Visitors Win", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f},
                           say(scene, "match.visitors_win"), 80)
                         .gameObject();
  core.remis =
      &label(scene, "Draw", canvas, Anchor::Center, {0.0f, 60.0f}, {700.0f, 120.0f}, say(scene, "match.draw"), 80)
           .gameObject();
  core.FameText =
      &label(scene, "Fame", canvas, Anchor::Center, {0.0f, -50.0f}, {600.0f, 60.0f}, say(scene, "match.fame_bonus"), 44)
           .gameObject();
  GameObject& gol1 = label(scene, "Visitors Goal Banner", canvas, Anchor::Center, {0.0f, 120.0f}, {700.0f, 120.0f},
                           say(scene, "match.goal"), 96)
                         .gameObject();
  GameObject& gol2 = label(scene, "Home Goal Banner", canvas, Anchor::Center, {0.0f, 120.0f}, {700.0f, 120.0f},
                           say(scene, "match.goal"), 96)
                         .gameObject();
  // One announcer per banner: it calls the goal and takes the banner down again.
  for (GameObject* banner : {&gol1, &gol2}) {
    GameObject& o = scene.createObject(banner->name() + " Call");
    o.addComponent<AudioSource>();
    Gol& call = o.addComponent<Gol>();
    call.gol = banner;
    call.gol1 = matchSound(scene, "goal_call1");
    call.gol2 = matchSound(scene, "goal_call2");
    call.gol3 = matchSound(scene, "goal_call3");
  }

  // The turbo of each side: a sign on the screen and flames around the steered player's marker.
  auto turboSign = [&](const char* name, Anchor anchor, float x, const vec4& plate) -> GameObject& {
    RectTransform& sign = widget(scene, name, canvas, anchor, {x, kTurboSignTop}, kTurboSignSize);
    sign.gameObject().addComponent<Image>().color = plate;
    label(scene, (std::string(name) + " Word").c_str(), sign.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f},
          say(scene, "match.turbo"), kTurboFontSize)
        .color = kTurboText;
    return sign.gameObject();
  };
  GameObject& turboHome = turboSign("Home Turbo", Anchor::TopLeft, 100.0f, kHomeTurboPlate);
  GameObject& turboAway = turboSign("Visiting Turbo", Anchor::TopRight, -100.0f, kVisitingTurboPlate);
  GameObject& flamesHome = particleEffect(scene, "Home Turbo Flames", markerTagged(scene, "PlayerSelected"),
                                          {0.3f, 0.6f, 1.0f, 0.9f}, {0.9f, 0.9f, 1.0f, 0.0f}, 50.0f, 2.0f);
  GameObject& flamesAway = particleEffect(scene, "Visiting Turbo Flames", markerTagged(scene, "PlayerSelected2"),
                                          {1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.9f, 0.3f, 0.0f}, 50.0f, 2.0f);
  // Each side's turbo, when it shows, flashes its sparks off the ball.
  auto nitro = [&](const char* name, GameObject& turbo, const vec4& from, const vec4& to) {
    GameObject& sparks = particleEffect(scene, (std::string(name) + " Sparks").c_str(), ball.gameObject(), from, to,
                                        kNitroRate, kNitroSpeed);
    auto* ps = sparks.getComponent<ParticleSystem>();
    ps->spreadAngle = 80.0f;
    ps->startSize = kNitroSparkSize;
    auto& n = scene.createObject(name).addComponent<Nitroactive>();
    n.nitroactive = &turbo;
    n.itself = &sparks;
  };
  nitro("Home Nitro", turboHome, {0.85f, 0.95f, 1.0f, 1.0f}, {0.2f, 0.45f, 1.0f, 0.0f});
  nitro("Visiting Nitro", turboAway, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.0f});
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
  // Online, this machine's person has side 1's widgets, and they press input names.
  const GlobalControl* control = GlobalControl::Instance(scene.engine());
  const bool online = control && control->online;
  // On the canvas, which is always there: the stick itself is hidden until the screen is touched.
  TouchAsButtons* touchNames = online ? &canvas.addComponent<TouchAsButtons>() : nullptr;
  auto touchSide = [&](const char* prefix, Anchor stickAnchor, float sx, Anchor buttonAnchor, float bx, bool second) {
    RectTransform& stick =
        widget(scene, (std::string(prefix) + " Stick").c_str(), canvas, stickAnchor, {sx, 40.0f}, {220.0f, 220.0f});
    stick.gameObject().addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.25f};
    auto& js = stick.gameObject().addComponent<OnScreenJoystick>();
    stick.gameObject().addComponent<JoystickDisabler>();
    RectTransform& kick =
        widget(scene, (std::string(prefix) + " Shoot").c_str(), canvas, buttonAnchor, {bx, 40.0f}, {120.0f, 120.0f});
    kick.gameObject().addComponent<Image>().color = {1.0f, 0.4f, 0.3f, 0.5f};
    kick.gameObject().addComponent<Shoot>().Ball = &ball;
    auto& kb = kick.gameObject().addComponent<Button>();
    TouchAsButtons* names = second ? nullptr : touchNames;
    if (names) names->stick = &js;
    if (names) {
      kb.bindPress(*names, "Shoot");
      kb.bindRelease(*names, "ShootUp");
    } else {
      kb.bindPress(ball, second ? "Kickp2" : "Kickp1");
      kb.bindRelease(ball, second ? "Kickp2Up" : "Kickp1Up");
    }
    RectTransform& pass = widget(scene, (std::string(prefix) + " Pass").c_str(), canvas, buttonAnchor,
                                 {bx + (bx > 0 ? 140.0f : -140.0f), 40.0f}, {110.0f, 110.0f});
    pass.gameObject().addComponent<Image>().color = {0.3f, 0.6f, 1.0f, 0.5f};
    pass.gameObject().addComponent<Pass>().Ball = &ball;
    if (names) {
      pass.gameObject().addComponent<Button>().bindPress(*names, "Pass");
    } else {
      pass.gameObject().addComponent<Button>().bindPress(ball, second ? "Passp2" : "Passp1");
    }
    for (GameObject* o : {&stick.gameObject(), &kick.gameObject(), &pass.gameObject()}) {
      o->setActive(false);
      if (!(online && second)) touch.widgets.push_back(o);
    }
    // The ball reads no widget online: the presses reach it through the input names.
    if (online) return;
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
  widget(scene, "Controls", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f})
      .gameObject()
      .addComponent<PlatformsWithoutDPad>();

  return {&gol1, &gol2};
}

void hideMatchHud(Scene& scene) {
  for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
    for (GameObject* w : c->gameObject().children()) {
      for (const char* name : kHudWidgets) {
        if (w->name() == name) hideGraphics(*w);
      }
    }
  }
}

}  // namespace pa
