#include "scenes/TitleScene.h"

#include <cmath>
#include <memory>

#include "ads/AdsManagerMoj.h"
#include "frontend/ControlNames.h"
#include "frontend/MenuStart.h"
#include "frontend/MenustartScreenSize.h"
#include "frontend/NavigationButtons.h"
#include "frontend/OnlineMenu.h"
#include "frontend/film.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoClip.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"
#include "scenes/SceneKit.h"

namespace pa {

namespace {

// The camera looks at two figures on a patch of pitch; the video surface hangs just in front
// of the camera and fills its view (vertical field of view 40 degrees, 16:9). Far enough back
// and aimed low enough that the figures and the ball stand between the logo and START.
const vec3 kCameraAt{0.0f, 1.5f, -8.5f};
const vec3 kLookAt{0.0f, 0.7f, 0.0f};
// START and the coin line keep to the bottom edge, clear of the figures at any window shape.
const vec2 kStartAt{0.0f, 175.0f};
const vec2 kStartSize{300.0f, 80.0f};
const vec2 kCoinLineAt{0.0f, 105.0f};
// The online notice: under the logo, above the figures' heads and between the corner buttons,
// long enough to read before the first start's advert question covers the screen.
const vec2 kNoticeAt{0.0f, -166.0f};
const vec2 kNoticeSize{740.0f, 56.0f};
const vec4 kNoticePlate{0.05f, 0.05f, 0.10f, 0.85f};
constexpr float kNoticeSeconds = 6.0f;
constexpr float kFilmDistance = 0.5f;
constexpr float kFieldOfView = 40.0f;
const vec4 kNight{0.04f, 0.07f, 0.16f, 1.0f};
const vec4 kGold{1.0f, 0.82f, 0.15f, 1.0f};

std::shared_ptr<Texture> wallpaper() {
  // A floodlit pitch seen from above: mown stripes, a centre circle, a glow in the middle.
  return paintedTexture("wallpaper", 320, 180, [](float x, float y) {
    const float stripe = std::fmod(std::floor(x * 12.0f), 2.0f) == 0.0f ? 0.06f : 0.0f;
    const float dx = (x - 0.5f) * 1.78f;
    const float dy = y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const bool line = std::fabs(r - 0.22f) < 0.008f || std::fabs(x - 0.5f) < 0.003f;
    const float glow = 0.35f * std::exp(-r * r * 6.0f);
    vec3 c{0.10f + glow, 0.42f + stripe + glow, 0.14f + glow};
    if (line) c = vec3(0.92f);
    return c;
  });
}

}  // namespace

void buildTitleScene(Scene& scene) {
  GameObject& camera = menuStage(scene, kNight, kCameraAt, kLookAt);
  // A screen that waits for a coin: 30 pictures a second are enough for idling figures and a
  // 30 fps video, and leave a software rasteriser half the work. Matches draw every tick.
  scene.system<RenderSettings>().ticksPerPicture = 2;
  scene.createObject("Screen Setup").addComponent<Menustart>();

  // The corner of a pitch with two figures idling on it.
  GameObject& turf = scene.createObject("Turf");
  turf.transform().setPosition({0.0f, -0.05f, 1.0f});
  turf.transform().setLocalScale({14.0f, 0.1f, 8.0f});
  auto& tr = turf.addComponent<MeshRenderer>();
  tr.material = colourMaterial({0.16f, 0.50f, 0.20f, 1.0f});
  menuFigure(scene, "Striker", {-1.1f, 0.0f, 0.0f}, 200.0f, {0.10f, 0.30f, 0.85f, 1.0f}, false);
  menuFigure(scene, "Captain", {1.2f, 0.0f, 0.4f}, 160.0f, {0.85f, 0.12f, 0.12f, 1.0f}, true);
  GameObject& ball = scene.createObject("Title Ball");
  ball.transform().setPosition({-0.4f, 0.25f, -0.5f});
  ball.transform().setLocalScale(vec3(0.5f));
  auto& br = ball.addComponent<MeshRenderer>();
  br.primitive = PrimitiveType::Sphere;
  br.material = colourMaterial({0.97f, 0.97f, 0.97f, 1.0f});

  // The attract video's surface, in front of everything the camera sees and a hair larger
  // than its 16:9 view: the renderer draws a picture filling the view flat, and the clip's
  // 1280x720 frames then meet a window of that size pixel for pixel.
  GameObject& filmObj = scene.createObject("Film");
  const float h = 2.0f * kFilmDistance * std::tan(glm::radians(kFieldOfView * 0.5f));
  filmObj.transform().setPosition(camera.transform().position() + camera.transform().forward() * kFilmDistance);
  filmObj.transform().setRotation(camera.transform().rotation());
  filmObj.transform().setLocalScale({h * 16.0f / 9.0f * 1.002f, h * 1.002f, 1.0f});
  auto& fr = filmObj.addComponent<MeshRenderer>();
  fr.primitive = PrimitiveType::Quad;
  fr.material = colourMaterial({1.0f, 1.0f, 1.0f, 1.0f}, "Unlit");
  auto& video = filmObj.addComponent<film>();
  const std::string clipFile = resources(scene).locate("Video/attract", {".mp4"});
  if (!clipFile.empty()) video.videoClip = std::make_shared<VideoClip>(VideoClip{clipFile});
  video.filmik = &filmObj;

  // The screen: the title's widgets, over them the wallpaper, over that the counters.
  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  Text& logo =
      label(scene, "Logo", canvas, Anchor::Top, {0.0f, -40.0f}, {1100.0f, 120.0f}, say(scene, "title.logo"), 96);
  logo.color = kGold;
  GameObject& cover = canvasRoot(scene, "Wallpaper Canvas", 1);
  RectTransform& tapeta = widget(scene, "Wallpaper", cover, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  tapeta.gameObject().addComponent<Image>().sprite = spriteOf(wallpaper());
  label(scene, "Wallpaper Title", tapeta.gameObject(), Anchor::Center, {0.0f, 40.0f}, {1100.0f, 140.0f},
        say(scene, "title.logo"), 110)
      .color = kGold;
  label(scene, "Wallpaper Line", tapeta.gameObject(), Anchor::Center, {0.0f, -70.0f}, {1100.0f, 60.0f},
        say(scene, "title.line"), 40);
  GameObject& top = canvasRoot(scene, "Counters", 2);
  // The shoot key as it is bound now (OPTIONS may have changed it).
  label(scene, "Insert Coin", top, Anchor::Bottom, kCoinLineAt, {780.0f, 56.0f},
        withKeys(LiveBindings::of(scene.engine()).bindings(), say(scene, "title.insert_coin")), 34);
  // The insert-coin prompt as words, for a cabinet without sound.
  RectTransform& prompt = panel(scene, "Insert Coin Prompt", top, Anchor::Center, {0.0f, 60.0f}, {720.0f, 120.0f},
                                {0.05f, 0.05f, 0.10f, 0.85f});
  label(scene, "Insert Coin Prompt Text", prompt.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f},
        say(scene, "title.prompt"), 80)
      .color = kGold;
  label(scene, "Fame Label", top, Anchor::BottomLeft, {30.0f, 70.0f}, {260.0f, 40.0f}, say(scene, "fame"), 28)
      .alignment = TextAnchor::MiddleLeft;
  Text& fameText = label(scene, "Fame", top, Anchor::BottomLeft, {30.0f, 24.0f}, {260.0f, 50.0f}, "0", 44);
  fameText.alignment = TextAnchor::MiddleLeft;
  fameText.color = kGold;
  Text& creditsText = label(scene, "Credits", top, Anchor::BottomRight, {-30.0f, 24.0f}, {360.0f, 60.0f},
                            say(scene, "title.credits") + " 0", 44);
  creditsText.alignment = TextAnchor::MiddleRight;

  GameObject& controller = scene.createObject("Title");
  controller.addComponent<AudioSource>();
  auto& menu = controller.addComponent<MenuStart>();
  menu.tapeta = &tapeta.gameObject();
  menu.film = &filmObj;
  menu.wrzuc = matchSound(scene, "insert_coin");
  menu.monety = matchSound(scene, "coin");
  menu.creditsText = &creditsText;
  menu.FameText = &fameText;
  menu.wrzucText = &prompt.gameObject();
  menu.storeAddress = scene.engine().settings().getString("StoreURL", kDefaultStoreAddress);

  // Touch: start at once, the store page, and the friendly path.
  captionButton(scene, "Start Button", canvas, Anchor::Bottom, kStartAt, kStartSize, say(scene, "start"), 48,
                {0.10f, 0.55f, 0.20f, 0.9f}, menu, "StartGameMobile");
  captionButton(scene, "More Games Button", canvas, Anchor::TopRight, {-24.0f, -24.0f}, {220.0f, 60.0f},
                say(scene, "title.more_games"), 26, {0.20f, 0.25f, 0.55f, 0.9f}, menu, "Morewebside");
  GameObject& friendly = scene.createObject("Friendly Path");
  auto& fm = friendly.addComponent<FriendlyMatch>();
  captionButton(scene, "Friendly Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {220.0f, 60.0f},
                say(scene, "friendly"), 26, {0.45f, 0.25f, 0.10f, 0.9f}, fm, "OnClick");
  GameObject& replays = scene.createObject("Replays Path");
  captionButton(scene, "Replays Button", canvas, Anchor::TopLeft, {24.0f, -96.0f}, {220.0f, 60.0f},
                say(scene, "title.replays"), 26, {0.20f, 0.40f, 0.35f, 0.9f}, replays.addComponent<ReplaysButton>(),
                "OnClick");
  GameObject& options = scene.createObject("Options Path");
  captionButton(scene, "Options Button", canvas, Anchor::TopLeft, {24.0f, -168.0f}, {220.0f, 60.0f},
                say(scene, "title.options"), 26, {0.35f, 0.30f, 0.45f, 0.9f}, options.addComponent<OptionsButton>(),
                "OnClick");
  GameObject& competitions = scene.createObject("Competitions Path");
  captionButton(scene, "Competitions Button", canvas, Anchor::TopLeft, {24.0f, -240.0f}, {220.0f, 60.0f},
                say(scene, "title.competitions"), 22, {0.55f, 0.35f, 0.10f, 0.9f},
                competitions.addComponent<CompetitionsButton>(), "OnClick");
  addQuitPrompt(scene, top, false);
  // Back from an online match that ended early: say why, once, on a plate between the logo and
  // the figures' heads.
  bool notice = false;
  if (OnlineSession* online = OnlineMenu::session(scene.engine());
      online && online->phase() == OnlineSession::Phase::Over) {
    const std::string why = OnlineMenu::endText(scene.engine(), *online);
    if (!why.empty()) {
      RectTransform& plate =
          panel(scene, "Online Notice Plate", top, Anchor::Top, kNoticeAt, kNoticeSize, kNoticePlate);
      label(scene, "Online Notice", plate.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, why.c_str(), 26)
          .color = kGold;
      notice = true;
    }
    OnlineMenu::dropSession(scene.engine());
  }

  // The first start asks whether adverts may be shown (once; an operator's Ads=off asks nothing),
  // after the notice has been read.
  scene.createObject("Ads").addComponent<AdsManagerMoj>().askAfter = notice ? kNoticeSeconds : 0.0f;
}

}  // namespace pa
