/*
 * Builds the mode and stadium menu out of plain objects and hands pointers to them to one Menu2
 * component, which is made first because the buttons bind their presses to it by operation name.
 * The widgets sit on two canvases: the mode and stadium panels on the lower one, the loading
 * screen, instructions and quit prompt on the upper one. Stadium pictures are painted in code from
 * each stadium's look instead of being loaded. What must not show at first is switched off here as
 * soon as it is built, and later changes go through the pointers stored in the component.
 */
#include "scenes/MenuScene.h"

#include <cmath>
#include <string>

#include "frontend/ControlNames.h"
#include "frontend/Menu2.h"
#include "frontend/NavigationButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"
#include "scenes/SceneKit.h"
#include "scenes/Stadiums.h"

namespace pa {

namespace {

const vec4 kBackground = kMenuBackground;
const vec4 kPanel = kMenuPanel;
const vec4 kGold = kMenuGold;
const vec4 kButton{0.15f, 0.45f, 0.85f, 1.0f};
// The stadium pictures: the sky above, the mown pitch below, as the description has them.
constexpr int kPictureW = 256;
constexpr int kPictureH = 128;
const vec2 kPictureSize{640.0f, 300.0f};
// Low in the camera's view (it looks level at y 1 from 6 back): under the mode panel's hint.
const vec3 kBallAt{0.0f, -0.78f, 0.0f};
constexpr float kBallSize = 0.4f;
// A locked tile is opaque: its stadium's number must not show through behind "LOCKED".
const vec4 kLockColour{0.06f, 0.07f, 0.10f, 1.0f};

// Paints one stadium by asking the function below for a colour at each point, with x and y running
// from 0 to 1. The top 30 % is sky, the next 6 % the boards and the rest grass.
std::shared_ptr<Texture> stadiumPicture(int stadium) {
  const StadiumLook& look = stadiumDescription(stadium).look;
  return paintedTexture("stadium", kPictureW, kPictureH, [&look](float x, float y) {
    if (y < 0.3f) return vec3(look.sky);
    if (y < 0.36f) return vec3(look.boards);
    // Seen from the stand, as the match camera sees it: the pitch's length runs across the
    // picture, its width up the picture.
    const float length = x;
    // Maps the grass part of the picture, y from 0.36 to 1, onto 0 to 1. At y 0.68 this gives 0.32
    // / 0.64 = 0.5, the middle of the pitch.
    const float width = (y - 0.36f) / 0.64f;
    // At least two bands, so a look with 0 or 1 still gives a pitch with both shades.
    const int n = std::max(2, look.bands);
    // Number of the band the point falls in. With 10 bands, x 0.27 gives 2.7 and so band 2; even
    // bands are painted in the stripe colour, odd ones in the plain grass colour.
    const int alongLength = static_cast<int>(std::floor(length * static_cast<float>(n)));
    const int alongWidth = static_cast<int>(std::floor(width * static_cast<float>(n)));
    bool mown = false;
    switch (look.pattern) {
      case PitchPattern::StripesAcross:
        mown = alongLength % 2 == 0;
        break;
      case PitchPattern::StripesAlong:
        mown = alongWidth % 2 == 0;
        break;
      case PitchPattern::Checks:
        // Adding the two band numbers makes neighbours differ in both directions: band 2 with 3
        // gives 5 and plain grass, while 3 with 3 gives 6 and a mown square.
        mown = (alongLength + alongWidth) % 2 == 0;
        break;
    }
    // The sun only dims the grass in part: intensity 1 keeps the full colour, 0.5 gives 0.8 of it,
    // and 0 still leaves 0.6.
    const vec3 grass = vec3(mown ? look.stripes : look.grass) * (0.6f + 0.4f * look.sunIntensity);
    // The halfway line. A band of 0.008 of the length is about two of the 256 columns, so a much
    // smaller limit could make the line vanish between texels.
    return std::fabs(length - 0.5f) < 0.004f ? vec3(0.9f) : grass;
  });
}

// Makes a label and switches its object off at once. It returns the object, not the Text, because
// the menu's fields for these labels hold what is to be switched on and off.
GameObject& hiddenText(Scene& scene, const char* name, GameObject& parent, Anchor a, const vec2& at, const vec2& size,
                       const std::string& text, int fontSize) {
  GameObject& o = label(scene, name, parent, a, at, size, text, fontSize).gameObject();
  o.setActive(false);
  return o;
}

}  // namespace

// Order matters in here: a parent must exist before its children, and the Menu2 component before
// any button that calls it. The pointers stored in it are plain addresses of objects owned by the
// scene, so they hold only as long as those objects do.
void buildMenuScene(Scene& scene) {
  menuStage(scene, kBackground, {0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  GameObject& holder = scene.createObject("Menu");
  holder.addComponent<AudioSource>();
  Menu2& m = holder.addComponent<Menu2>();
  m.zmiana = matchSound(scene, "click");
  m.monety = matchSound(scene, "coin");
  m.getready = matchSound(scene, "get_ready");

  // The ball that decorates the mode choice, below the hint line.
  GameObject& ball = scene.createObject("Menu Ball");
  ball.transform().setPosition(kBallAt);
  ball.transform().setLocalScale(vec3(kBallSize));
  auto& br = ball.addComponent<MeshRenderer>();
  br.primitive = PrimitiveType::Sphere;
  br.material = colourMaterial({0.97f, 0.97f, 0.97f, 1.0f});
  m.pilka = &ball;

  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  RectTransform& touchBackdrop =
      panel(scene, "Touch Backdrop", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.10f, 0.18f, 0.34f, 0.35f});
  // The field takes a list of objects, here with a single entry; the same goes for the touch hint
  // further down.
  m.Tlomobile1 = {&touchBackdrop.gameObject()};
  label(scene, "Fame Label", canvas, Anchor::TopRight, {-150.0f, -24.0f}, {140.0f, 50.0f}, say(scene, "fame"), 30);
  Text& fame = label(scene, "Fame", canvas, Anchor::TopRight, {-24.0f, -24.0f}, {130.0f, 50.0f}, "0", 40);
  fame.color = kGold;
  m.FameText = &fame;
  // The component that answers the back button sits on an object of its own, outside the canvas,
  // so hiding a panel does not switch it off.
  GameObject& back = scene.createObject("Back Path");
  captionButton(scene, "Back Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f}, say(scene, "back"), 28,
                {0.45f, 0.20f, 0.15f, 0.9f}, back.addComponent<HomeButtonHUD>(), "OnClick");

  // The mode panel.
  RectTransform& mode = panel(scene, "Mode Panel", canvas, Anchor::Center, {0.0f, 40.0f}, {1000.0f, 420.0f}, kPanel);
  m.nakladka = &mode.gameObject();
  // The question keeps to the left of the ONLINE corner button, with room for its longest wording.
  label(scene, "Mode Title", mode.gameObject(), Anchor::Top, {-110.0f, -20.0f}, {700.0f, 70.0f},
        say(scene, "menu.how_many"), 52)
      .color = kGold;
  // Each sign is a gold plate with the same centre as its button but larger: 400 by 230 against
  // 360 by 190 leaves a rim of 20 units on every side, which marks the chosen mode.
  m.jeden1 =
      &panel(scene, "One Player Sign", mode.gameObject(), Anchor::Center, {-220.0f, -10.0f}, {400.0f, 230.0f}, kGold)
           .gameObject();
  m.dwoch1 =
      &panel(scene, "Two Players Sign", mode.gameObject(), Anchor::Center, {220.0f, -10.0f}, {400.0f, 230.0f}, kGold)
           .gameObject();
  m.single = &captionButton(scene, "One Player", mode.gameObject(), Anchor::Center, {-220.0f, -10.0f}, {360.0f, 190.0f},
                            say(scene, "menu.one_player"), 48, kButton, m, "JedenGracz");
  m.multiple = &captionButton(scene, "Two Players", mode.gameObject(), Anchor::Center, {220.0f, -10.0f},
                              {360.0f, 190.0f}, say(scene, "menu.two_players"), 48, kButton, m, "DwochGraczy");
  GameObject& online = scene.createObject("Online Path");
  captionButton(scene, "Online Button", mode.gameObject(), Anchor::TopRight, {-20.0f, -20.0f}, {200.0f, 56.0f},
                say(scene, "menu.online"), 26, kButton, online.addComponent<OnlineButton>(), "OnClick");
  // withKeys puts the names of the bound keys into the wording while the scene is being built, so
  // this text reflects the bindings of that moment.
  m.startSign = &label(scene, "Start Sign", mode.gameObject(), Anchor::Bottom, {0.0f, 20.0f}, {900.0f, 50.0f},
                       withKeys(LiveBindings::of(scene.engine()).bindings(), say(scene, "menu.press_shoot")), 36)
                     .gameObject();
  // The negative offset from the bottom edge hangs this line below the panel, though it is still
  // the panel's child and disappears together with it.
  GameObject& touchHint = label(scene, "Mode Hint", mode.gameObject(), Anchor::Bottom, {0.0f, -70.0f}, {1100.0f, 50.0f},
                                say(scene, "menu.mode_hint"), 30)
                              .gameObject();
  m.TloNakladkamobile1 = {&touchHint};

  // The stadium panel, hidden until two players are chosen.
  RectTransform& field =
      panel(scene, "Stadium Panel", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {0, 0, 0, 0});
  // A fully clear panel that serves as the common parent of the stadium choice: switching this one
  // object shows or hides the title, pictures, buttons and veil together.
  m.nakladka3 = &field.gameObject();
  label(scene, "Stadium Title", field.gameObject(), Anchor::Top, {0.0f, -24.0f}, {900.0f, 60.0f},
        say(scene, "menu.choose_stadium"), 48)
      .color = kGold;
  // Which picture and caption each stadium shows, as the menu's display table pairs them.
  GameObject* pictures[kStadiumCount] = {};
  // All five pictures are put on the same spot and none is hidden here, so the component that gets
  // the pointers has to leave just one showing. Stadium s is stored at index s - 1.
  for (int s = 1; s <= kStadiumCount; ++s) {
    const std::string name = "Stadium Picture " + std::to_string(s);
    RectTransform& pic = widget(scene, name.c_str(), field.gameObject(), Anchor::Center, {0.0f, 90.0f}, kPictureSize);
    pic.gameObject().addComponent<Image>().sprite = spriteOf(stadiumPicture(s));
    Text& t = label(scene, (name + " Name").c_str(), pic.gameObject(), Anchor::Top, {0.0f, -10.0f}, {620.0f, 60.0f},
                    (std::to_string(s) + "  " + stadiumDescription(s).name).c_str(), 44);
    t.color = {1.0f, 1.0f, 1.0f, 1.0f};
    pictures[s - 1] = &pic.gameObject();
  }
  // The numbers in these field names are not stadium numbers for the first three: stadium 1 goes
  // to e2tlo, 2 to e3tlo and 3 to e1tlo, while 4 and 5 match. The buttons e1 to e5 below do go
  // straight by stadium, so do not put these lines into the same order.
  m.e2tlo = pictures[0];
  m.e3tlo = pictures[1];
  m.e1tlo = pictures[2];
  m.e4tlo = pictures[3];
  m.e5tlo = pictures[4];
  // The three captions share one spot, so they are meant to be shown one at a time. There are
  // fewer of them than pictures: a caption names a time of day, not a stadium. The spot fits
  // between its neighbours: the picture ends at 90 - 150 = -60, the caption covers -63 to -107,
  // and the buttons start at -125.
  m.e2naz = &label(scene, "Caption Day", field.gameObject(), Anchor::Center, {0.0f, -85.0f}, {640.0f, 44.0f},
                   say(scene, "menu.day"), 32)
                 .gameObject();
  m.e1naz = &label(scene, "Caption Dusk", field.gameObject(), Anchor::Center, {0.0f, -85.0f}, {640.0f, 44.0f},
                   say(scene, "menu.dusk"), 32)
                 .gameObject();
  m.e3naz = &label(scene, "Caption Night", field.gameObject(), Anchor::Center, {0.0f, -85.0f}, {640.0f, 44.0f},
                   say(scene, "menu.night"), 32)
                 .gameObject();
  Button* buttons[kStadiumCount] = {};
  GameObject* touch[kStadiumCount] = {};
  for (int s = 1; s <= kStadiumCount; ++s) {
    const std::string name = "Stadium " + std::to_string(s);
    // Five buttons centred on the third: s = 1 gives x -460, s = 3 gives 0 and s = 5 gives 460. A
    // step of 230 with a width of 210 leaves gaps of 20.
    RectTransform& b =
        widget(scene, name.c_str(), field.gameObject(), Anchor::Center, {(s - 3) * 230.0f, -180.0f}, {210.0f, 110.0f});
    b.gameObject().addComponent<Image>().color = kButton;
    // No press is bound to this button here; the component receives it through e1 to e5. Presses
    // by touch go to the second button laid over it below.
    buttons[s - 1] = &b.gameObject().addComponent<Button>();
    // Dark figures: the selected button's tint is plain white.
    label(scene, (name + " Number").c_str(), b.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f},
          std::to_string(s).c_str(), 56)
        .color = {0.05f, 0.08f, 0.20f, 1.0f};
    // The touch button lies over the stadium's own and stays hidden until the panel opens.
    RectTransform& tb =
        widget(scene, (name + " Touch").c_str(), b.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Alpha 0 keeps the button and its number visible underneath while this one takes the touch.
    tb.gameObject().addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.0f};
    // The operation name is put together from the number, Boisko1 to Boisko5, and must match the
    // names the menu component answers to. A search for a whole name will not lead to this line.
    tb.gameObject().addComponent<Button>().bindPress(m, "Boisko" + std::to_string(s));
    tb.gameObject().setActive(false);
    touch[s - 1] = &tb.gameObject();
  }
  m.e1 = buttons[0];
  m.e2 = buttons[1];
  m.e3 = buttons[2];
  m.e4 = buttons[3];
  m.e5 = buttons[4];
  m.e1mobile = touch[0];
  m.e2mobile = touch[1];
  m.e3mobile = touch[2];
  m.e4mobile = touch[3];
  m.e5mobile = touch[4];
  // Only stadiums 4 and 5 carry a lock, and the dearer one comes first: 200 for 4, 100 for 5. The
  // figures are only printed on the tile here, so a change to them must be matched wherever the
  // lock is decided.
  for (int s : {4, 5}) {
    const int needed = s == 4 ? 200 : 100;
    // A child of the button and stretched over it, so the lock covers the whole tile and moves
    // with it. It is left on here; the component holds the pointer with which to remove it.
    RectTransform& lock = panel(scene, ("Stadium " + std::to_string(s) + " Lock").c_str(), buttons[s - 1]->gameObject(),
                                Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, kLockColour);
    label(scene, "Lock Text", lock.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f},
          say(scene, "menu.locked") + "\n" + std::to_string(needed) + " " + say(scene, "fame"), 26);
    (s == 4 ? m.e4mobileBlok : m.e5mobileBlok) = &lock.gameObject();
  }
  label(scene, "Stadium Keys", field.gameObject(), Anchor::Bottom, {0.0f, 24.0f}, {1200.0f, 44.0f},
        say(scene, "menu.stadium_keys"), 26);
  m.SelectFieldMobile = &hiddenText(scene, "Touch Field Hint", field.gameObject(), Anchor::Bottom, {0.0f, 70.0f},
                                    {1000.0f, 40.0f}, say(scene, "menu.tap_stadium"), 28);
  m.StartMobileButton =
      &captionButton(scene, "Start Stadium", field.gameObject(), Anchor::BottomRight, {-24.0f, 90.0f}, {200.0f, 80.0f},
                     say(scene, "start"), 40, {0.10f, 0.55f, 0.20f, 0.95f}, m, "StartMobile")
           .gameObject();
  m.StartMobileButton->setActive(false);
  // A veil of 35 % black over the whole stadium panel. It is not switched off by itself, only
  // along with its parent below, so it shows when the panel opens unless the component hides it.
  RectTransform& wait = panel(scene, "Stadium Panel Wait", field.gameObject(), Anchor::Stretch, {0.0f, 0.0f},
                              {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.35f});
  label(scene, "Wait Text", wait.gameObject(), Anchor::Center, {0.0f, 0.0f}, {600.0f, 80.0f},
        say(scene, "menu.get_set"), 60);
  m.nakladka2 = &wait.gameObject();
  field.gameObject().setActive(false);

  // The countdown's screens, over everything.
  GameObject& top = canvasRoot(scene, "Countdown Canvas", 1);
  // Alpha 1 covers the menu completely. The panel is left on here and handed to the component,
  // which decides when it is seen.
  RectTransform& loading =
      panel(scene, "Loading", top, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.02f, 0.04f, 0.08f, 1.0f});
  label(scene, "Loading Text", loading.gameObject(), Anchor::Bottom, {0.0f, 40.0f}, {800.0f, 60.0f},
        say(scene, "menu.loading"), 44)
      .color = kGold;
  m.loading = &loading.gameObject();
  // The countdown in words as well as sound.
  m.countdownText = &label(scene, "Countdown Text", loading.gameObject(), Anchor::Top, {0.0f, -30.0f}, {800.0f, 60.0f},
                           say(scene, "menu.kick_off_in") + "7", 40);
  m.getreadyText = &label(scene, "Get Ready Text", loading.gameObject(), Anchor::Top, {0.0f, -95.0f}, {800.0f, 70.0f},
                          say(scene, "menu.get_ready"), 60)
                        .gameObject();
  // The countdown line above is kept as a Text because its figure changes; this one is kept as an
  // object to show or hide, so its Text has to be looked up again for the colour.
  m.getreadyText->getComponent<Text>()->color = kGold;
  // The keys as they are bound now (OPTIONS may have moved them).
  const Bindings& keys = LiveBindings::of(scene.engine()).bindings();
  const std::string one = withKeys(keys, say(scene, "menu.instructions_one"));
  const std::string two = withKeys(keys, say(scene, "menu.instructions_two"));
  // The instructions are children of the canvas, not of the loading panel, so each can be shown
  // whether or not that panel is on. Both versions share one place, for one player or for two.
  m.instrukcja1 =
      &hiddenText(scene, "Instructions One", top, Anchor::Center, {0.0f, 60.0f}, {1100.0f, 300.0f}, one, 36);
  m.instrukcja2 =
      &hiddenText(scene, "Instructions Two", top, Anchor::Center, {0.0f, 60.0f}, {1100.0f, 300.0f}, two, 36);
  // Placed just under the main instructions: those reach down to 60 - 150 = -90, and this line
  // begins at -150 + 40 = -110.
  m.instrukcja1mobile = &hiddenText(scene, "Touch Instructions One", top, Anchor::Center, {0.0f, -150.0f},
                                    {1100.0f, 80.0f}, say(scene, "menu.touch_one"), 28);
  m.instrukcja2mobile = &hiddenText(scene, "Touch Instructions Two", top, Anchor::Center, {0.0f, -150.0f},
                                    {1100.0f, 80.0f}, say(scene, "menu.touch_two"), 28);
  // Goes on the upper canvas and is added last, after everything it may have to cover.
  addQuitPrompt(scene, top, false);
}

}  // namespace pa
