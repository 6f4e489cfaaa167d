/*
 * Builds the two team-selection screens from one template; they differ in the play button's
 * component and the backdrop colour. Each side gets a chooser: a panel with the team badges, two
 * arrows, a caption, a preview figure and a spark burst, tied together by pointers on its
 * SelectTeamManager. The choosers are pointed at each other only after both are built, since
 * neither can name the other before then. The controls component comes last because it takes
 * pointers to both choosers, the play button and the adverts component.
 */
#include "scenes/SelectTeamsScene.h"

#include <memory>
#include <string>

#include "ads/AdsManagerMoj.h"
#include "frontend/ControlNames.h"
#include "frontend/MenuPlayerFadeControl.h"
#include "frontend/NavigationButtons.h"
#include "frontend/OnClickUp.h"
#include "frontend/SelectTeamControls.h"
#include "frontend/SelectTeamManager.h"
#include "platform/ads/AdsService.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Rig.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MatchKit.h"
#include "scenes/SceneKit.h"
#include "scenes/Teams.h"
#include "texts/Texts.h"

namespace pa {

namespace {

// The camera frames the three figures (1.8 tall, about 230 px at 720 lines) with room above
// them for the shields and below for the buttons.
const vec3 kCameraAt{0.0f, 1.6f, -6.0f};
const vec3 kCameraLooksAt{0.0f, 1.3f, 0.0f};
// At 6 units this angle takes in 2 * 6 * tan(25 degrees) = 5.6 units of height, so 720 lines give
// about 129 px a unit, and 1.8 * 129 is the 230 px above. Moving the camera or changing the angle
// shifts the figures but not the shields, which are placed on the canvas.
constexpr float kFieldOfView = 50.0f;
// The preview figures stand under their shields, 2.4 units either side of the middle
// (about 300 px at 1280 wide); the carousel stands between them, a little further back.
constexpr float kPreviewX = 2.4f;
const vec3 kCarouselAt{0.0f, 0.0f, 1.5f};
// The shield panel of each side, over its figure.
constexpr float kPanelX = 300.0f;
// The shield's lower edge is 170 - 60 = 110 above the middle of the canvas, and a figure's head
// reaches roughly 64 px above it at 720 lines, which leaves the caption its place between them.
constexpr float kShieldY = 170.0f;
constexpr float kShieldSize = 120.0f;
constexpr float kArrowSize = 70.0f;
// Sparks on a change of team: one burst around the figure's chest.
constexpr int kSparkBurst = 40;
constexpr float kSparkSeconds = 0.6f;
const auto& kTeams = kTeamNames;
const vec4 kButtonColour{0.95f, 0.78f, 0.15f, 1.0f};
const vec4 kButtonText{0.08f, 0.08f, 0.08f, 1.0f};

// Writes the chooser's team under its shield every frame.
class TeamCaption : public Component {
 public:
  // Not owned. While it is null the caption keeps its text.
  SelectTeamManager* chooser = nullptr;
  void update() override {
    if (chooser) getComponent<Text>()->text = teamText(engine(), chooser->team());
  }
};

// A missing rig leaves an object with no skeleton or animation and gives null, which the carousel
// tests for before it touches any materials.
Skeleton* figure(Scene& scene, const char* name, const vec3& at, GameObject* parent = nullptr) {
  GameObject& obj = scene.createObject(name, parent);
  obj.transform().setPosition(at);
  obj.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
  auto rig = resources(scene).rig("rigs/figure");
  if (!rig) return nullptr;
  Skeleton& s = buildRig(obj, *rig);
  auto& anim = obj.addComponent<Animation>();
  if (auto clips = resources(scene).clips("animations/player")) anim.addClips(*clips);
  anim.play("rest");
  return &s;
}

// The press is left unbound: callers attach the handler, which may live on another object, as the
// reward buttons' does on the adverts object.
GameObject& button(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset,
                   const vec2& size, const std::string& text, int fontSize) {
  RectTransform& r = widget(scene, name, canvas, anchor, offset, size);
  r.gameObject().addComponent<Image>().color = kButtonColour;
  r.gameObject().addComponent<Button>();
  label(scene, (std::string(name) + " Text").c_str(), r.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, text,
        fontSize)
      .color = kButtonText;
  return r.gameObject();
}

SelectTeamManager& chooser(Scene& scene, GameObject& canvas, bool visiting) {
  const float side = visiting ? 1.0f : -1.0f;
  // The shoot-out scene reads its two sides from the settings under these same names, so a rename
  // here has to be matched there.
  const char* key = visiting ? "Visit" : "Local";
  RectTransform& panel = widget(scene, visiting ? "Visit Shield" : "Local Shield", canvas, Anchor::Center,
                                {side * kPanelX, kShieldY}, vec2(kShieldSize));
  auto& escudo = panel.gameObject().addComponent<Image>();
  escudo.preserveAspect = true;
  auto& m = panel.gameObject().addComponent<SelectTeamManager>();
  m.localOrVisiting_PlayerSetting = key;
  for (const char* team : kTeams) {
    if (auto badge = resources(scene).sprite(std::string("Textures/shield_") + team)) {
      // The name goes on a copy, so the sprite that resources handed out keeps its own. A team
      // without a badge is skipped, so shields can be shorter than kTeams and their indexes need
      // not match.
      auto named = std::make_shared<Sprite>(*badge);
      named->name = team;
      m.shields.push_back(named);
    }
  }
  Text& caption = label(scene, visiting ? "Visit Team" : "Local Team", canvas, Anchor::Center,
                        {side * kPanelX, kShieldY - kShieldSize * 0.5f - 26.0f}, {300.0f, 44.0f}, "", 32);
  caption.gameObject().addComponent<TeamCaption>().chooser = &m;

  // Half the shield, half the arrow and a gap of 14: on the visiting side 300 + 60 + 35 + 14 =
  // 409. The other arrow lands at 409 - 120 - 70 - 28 = 191, so both are 109 from the shield's
  // middle. The side's sign moves only the panel, which keeps ">" on the right for both teams.
  const float arrowX = side * kPanelX + kShieldSize * 0.5f + kArrowSize * 0.5f + 14.0f;
  GameObject& up = button(scene, visiting ? "Visit Up" : "Local Up", canvas, Anchor::Center, {arrowX, kShieldY},
                          vec2(kArrowSize), ">", 40);
  up.addComponent<OnClickUp>().selectTeamManager = &m;
  up.getComponent<Button>()->bindPress(*up.getComponent<OnClickUp>(), "OnClick");
  GameObject& down = button(scene, visiting ? "Visit Down" : "Local Down", canvas, Anchor::Center,
                            {arrowX - kShieldSize - kArrowSize - 28.0f, kShieldY}, vec2(kArrowSize), "<", 40);
  down.addComponent<OnClickDown>().selectTeamManager = &m;
  down.getComponent<Button>()->bindPress(*down.getComponent<OnClickDown>(), "OnClick");

  m.meshPlayer = figure(scene, visiting ? "Visit Figure" : "Local Figure", {side * kPreviewX, 0.0f, 0.0f});
  GameObject& sparks = scene.createObject(visiting ? "Visit Sparks" : "Local Sparks");
  // The camera is at z = -6, so 0.6 puts the sparks behind the figure, at chest height.
  sparks.transform().setPosition({side * kPreviewX, 1.2f, 0.6f});
  auto& ps = sparks.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.looping = false;
  ps.duration = 0.05f;
  ps.burst = kSparkBurst;
  // With no steady rate, the sparks come from the burst alone. One lives 0.6 s at a starting 3
  // units a second, about 1.8 units of flight, while it shrinks and fades to clear.
  ps.emissionRate = 0.0f;
  ps.lifetime = kSparkSeconds;
  ps.startSpeed = 3.0f;
  ps.spreadAngle = 80.0f;
  ps.startSize = 0.14f;
  ps.endSize = 0.04f;
  ps.gravity = {0.0f, -4.0f, 0.0f};
  ps.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  ps.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
  m.ps = &ps;
  return m;
}

// Play is the component put on the play button. It needs an OnClick to bind, and its address has
// to be assignable to SelectTeamControls::play, so a new variant must fit both.
template <class Play>
void build(Scene& scene, const vec4& backdrop) {
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition(kCameraAt);
  camera.transform().lookAt(kCameraLooksAt);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = kFieldOfView;
  cam.backgroundColor = backdrop;
  scene.createObject("Sun").addComponent<Light>().transform().setEulerAngles({35.0f, 20.0f, 0.0f});
  GameObject& floor = scene.createObject("Floor");
  floor.transform().setLocalScale({2.0f, 1.0f, 1.0f});
  auto& grass = floor.addComponent<MeshRenderer>();
  grass.primitive = PrimitiveType::Plane;
  grass.material = colourMaterial({0.16f, 0.45f, 0.20f, 1.0f});

  GameObject& canvas = scene.createObject("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  label(scene, "Title", canvas, Anchor::Top, {0.0f, -14.0f}, {700.0f, 70.0f}, say(scene, "select.title"), 50);
  SelectTeamManager& home = chooser(scene, canvas, false);
  SelectTeamManager& visiting = chooser(scene, canvas, true);
  home.otherManager = &visiting;
  visiting.otherManager = &home;
  label(scene, "Home Caption", canvas, Anchor::Center, {-kPanelX, kShieldY + 86.0f}, {300.0f, 40.0f},
        say(scene, "select.home"), 26);
  label(scene, "Visit Caption", canvas, Anchor::Center, {kPanelX, kShieldY + 86.0f}, {300.0f, 40.0f},
        say(scene, "select.visitors"), 26);

  // The kit carousel between the two sides.
  if (Skeleton* front = figure(scene, "Carousel Figure", kCarouselAt)) {
    GameObject& holder = front->gameObject();
    // Front and back stand on the same spot, and the carousel is added only when both have a
    // skeleton; otherwise the rest of the screen is built without it.
    if (Skeleton* back = figure(scene, "Carousel Back Figure", kCarouselAt)) {
      auto& carousel = holder.addComponent<MenuPlayerFadeControl>();
      carousel.backGuy = &back->gameObject();
      // The carousel's first kit change is to its position 1: it starts in position 0's kit.
      front->materials[0]->mainTexture =
          resources(scene).texture(std::string("Textures/player_") + carousel.teamNames[0] + "_texture");
      front->materials[0]->setColor("_Color", vec4(1.0f));
    }
  }

  GameObject& play =
      button(scene, "Play", canvas, Anchor::Bottom, {0.0f, 40.0f}, {260.0f, 80.0f}, say(scene, "select.play"), 40);
  Play& playButton = play.addComponent<Play>();
  play.getComponent<Button>()->bindPress(playButton, "OnClick");
  // Both friendlies are person 1's home side against the computer. With adverts switched off
  // there is no advert to offer.
  const std::string hint =
      withKeys(LiveBindings::of(scene.engine()).bindings(),
               say(scene, adsService(scene.engine()).switchedOff() ? "select.hint_no_adverts" : "select.hint"));
  label(scene, "Hint", canvas, Anchor::Bottom, {0.0f, 130.0f}, {1200.0f, 36.0f}, hint, 22);

  // Fame and the rewarded advertisement.
  GameObject& adsObject = scene.createObject("Ads");
  auto& ads = adsObject.addComponent<AdsManagerMoj>();
  // The caption ends where the number starts, whatever the language's word for fame.
  label(scene, "Fame Caption", canvas, Anchor::TopLeft, {20.0f, -16.0f}, {130.0f, 44.0f}, say(scene, "fame"), 28)
      .alignment = TextAnchor::MiddleRight;
  // Shows 0 when no fame has been saved. Its box starts at x = 160 and the caption's ends at 20 +
  // 130 = 150, so a gap of 10 stays between word and number.
  ads.Fametext = &label(scene, "Fame Text", canvas, Anchor::TopLeft, {160.0f, -16.0f}, {140.0f, 44.0f},
                        std::to_string(scene.engine().settings().getInt("fame", 0)).c_str(), 28);
  ads.Fametext->alignment = TextAnchor::MiddleLeft;
  // The sentence is split into two texts around the number, so each language can place the amount
  // where its grammar wants it.
  GameObject& reward = button(
      scene, "Reward Button", canvas, Anchor::BottomLeft, {24.0f, 24.0f}, {390.0f, 64.0f},
      say(scene, "select.reward") + std::to_string(AdsManagerMoj::kRewardFame) + say(scene, "select.reward_end"), 24);
  reward.getComponent<Button>()->bindPress(ads, "ShowRewardedAd");
  // Narrow enough to stay clear of the home side's caption (the Polish one is long).
  GameObject& reward2 = button(scene, "Reward Button 2", canvas, Anchor::TopLeft, {24.0f, -64.0f}, {212.0f, 44.0f},
                               say(scene, "select.reward_short") + std::to_string(AdsManagerMoj::kRewardFame) +
                                   say(scene, "select.reward_short_end"),
                               20);
  reward2.getComponent<Button>()->bindPress(ads, "ShowRewardedAd");
  ads.ButtonRewarding = &reward;
  ads.ButtonRewarding2 = &reward2;

  auto& keys = scene.createObject("Controls").addComponent<SelectTeamControls>();
  keys.home = &home;
  keys.visiting = &visiting;
  keys.play = &playButton;
  keys.ads = &ads;
}

}  // namespace

void buildSelectTeamsScene(Scene& scene) {
  build<PlayMatchHUD>(scene, {0.10f, 0.18f, 0.30f, 1.0f});
}

void buildSelectTeamsScene1(Scene& scene) {
  // Its match is played against the computer as well (the second stadium).
  build<PlayMatchHUD1>(scene, {0.20f, 0.12f, 0.28f, 1.0f});
}

}  // namespace pa
