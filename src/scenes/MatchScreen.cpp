#include "scenes/MatchScreen.h"

#include <memory>
#include <string>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/PauseResumeHUD.h"
#include "match/ScoreHUD.h"
#include "match/ScorerTimeHUD.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "players/Player.h"
#include "presentation/ControlWidgets.h"
#include "presentation/Gol.h"
#include "scenes/MatchKit.h"

namespace pa {

MatchScreen buildMatchScreen(Scene& scene, Ball& ball, CoreGame& core) {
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
    call.gol1 = matchSound(scene, "goal_call1");
    call.gol2 = matchSound(scene, "goal_call2");
    call.gol3 = matchSound(scene, "goal_call3");
  }

  // The turbo of each side: a word on the screen and flames around the steered player's marker.
  GameObject& turboHome = label(scene, "Home Turbo", canvas, Anchor::TopLeft, {100.0f, -20.0f}, {260.0f, 50.0f}, "TURBO!", 40).gameObject();
  turboHome.getComponent<Text>()->color = {0.4f, 0.7f, 1.0f, 1.0f};
  GameObject& turboAway = label(scene, "Visiting Turbo", canvas, Anchor::TopRight, {-100.0f, -20.0f}, {260.0f, 50.0f}, "TURBO!", 40).gameObject();
  turboAway.getComponent<Text>()->color = {1.0f, 0.45f, 0.35f, 1.0f};
  GameObject& flamesHome = particleEffect(scene, "Home Turbo Flames", *scene.findWithTag("PlayerSelected"), {0.3f, 0.6f, 1.0f, 0.9f}, {0.9f, 0.9f, 1.0f, 0.0f}, 50.0f, 2.0f);
  GameObject& flamesAway = particleEffect(scene, "Visiting Turbo Flames", *scene.findWithTag("PlayerSelected2"), {1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.9f, 0.3f, 0.0f}, 50.0f, 2.0f);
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

  return {&gol1, &gol2};
}

}  // namespace pa
