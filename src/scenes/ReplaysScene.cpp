/*
 * Builds two sets of controls for saved matches: the screen that lists them, and the buttons and
 * seek bar laid over a match being watched. In both, the captioned buttons send operation names to
 * a single component, ReplaysMenu or ReplayWatchButtons. The list's rows start blank, and the menu
 * component gets pointers to them and a function that turns scene names into stadium names.
 */
#include "scenes/ReplaysScene.h"

#include <iterator>
#include <string>

#include "frontend/ReplaySeekBar.h"
#include "frontend/ReplayWatchButtons.h"
#include "frontend/ReplaysMenu.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"
#include "scenes/Stadiums.h"

namespace pa {

namespace {
const vec4 kBackground = kMenuBackground;
const vec4 kPanel = kMenuPanel;
const vec4 kRowMark{0.95f, 0.78f, 0.15f, 0.35f};
const vec4 kGold = kMenuGold;
const vec4 kButton{0.15f, 0.45f, 0.85f, 0.9f};
// Eight lines of 52 units under the title, each wide enough for a date, two sides, a score
// and a stadium's name at 26 points.
constexpr float kRowHeight = 52.0f;
constexpr float kRowWidth = 1160.0f;

// The stadium a recorded scene is played in, by the name the menus give it.
std::string stadiumOfScene(Scene& scene, const std::string& sceneName) {
  // Tries the numbered scenes first: "Stadium3" gives the name of stadium 3. The fixed names below
  // map to stadiums 1 and 2 or to a general wording, and an unknown name comes back unchanged, so
  // a row still has something to show for it.
  for (int n = 1; n <= kStadiumCount; ++n) {
    if (sceneName == "Stadium" + std::to_string(n)) return stadiumDescription(n).name;
  }
  if (sceneName == "Football_Match") return stadiumDescription(1).name;
  if (sceneName == "Football_Match 2") return stadiumDescription(2).name;
  if (sceneName == "TwoPlayerMatch") return say(scene, "replays.two_players");
  return sceneName;
}
}  // namespace

void buildReplaysScene(Scene& scene) {
  menuStage(scene, kBackground, {0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  GameObject& holder = scene.createObject("Replays");
  ReplaysMenu& menu = holder.addComponent<ReplaysMenu>();
  // The function keeps a reference to the scene, so it may be called only while the scene exists.
  // The component holding it lives on one of that scene's own objects.
  menu.stadiumName = [&scene](const std::string& name) { return stadiumOfScene(scene, name); };

  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  label(scene, "Replays Title", canvas, Anchor::Top, {0.0f, -24.0f}, {900.0f, 70.0f}, say(scene, "replays.title"), 52)
      .color = kGold;
  RectTransform& list = panel(scene, "Replay List", canvas, Anchor::Top, {0.0f, -110.0f},
                              {kRowWidth + 40.0f, kRowHeight * ReplaysMenu::kRows + 40.0f}, kPanel);
  // The mark and the text of row i go into their lists together, so one index serves both. Rows
  // start 20 below the panel's top and step by 52: the first at -20, the eighth at -20 - 364 =
  // -384.
  for (int i = 0; i < ReplaysMenu::kRows; ++i) {
    const std::string name = "Replay Row " + std::to_string(i + 1);
    RectTransform& mark =
        panel(scene, (name + " Mark").c_str(), list.gameObject(), Anchor::Top,
              {0.0f, -20.0f - kRowHeight * static_cast<float>(i)}, {kRowWidth, kRowHeight - 6.0f}, kRowMark);
    // All marks start hidden; the menu component lights the one for the selected row.
    mark.gameObject().setActive(false);
    menu.marks.push_back(&mark.gameObject());
    // Narrower than its mark by 20, so the text keeps 10 units clear of the mark's edge on each
    // side.
    Text& row =
        label(scene, name.c_str(), list.gameObject(), Anchor::Top, {0.0f, -20.0f - kRowHeight * static_cast<float>(i)},
              {kRowWidth - 20.0f, kRowHeight - 6.0f}, "", 26);
    row.alignment = TextAnchor::MiddleLeft;
    menu.rows.push_back(&row);
  }
  Text& status = label(scene, "Replay Status", canvas, Anchor::Bottom, {0.0f, 130.0f}, {1100.0f, 44.0f}, "", 26);
  status.color = kGold;
  menu.status = &status;
  label(scene, "Replay Hint", canvas, Anchor::Bottom, {0.0f, 16.0f}, {1200.0f, 40.0f}, say(scene, "replays.hint"), 24);

  captionButton(scene, "Back Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f}, say(scene, "back"), 28,
                {0.45f, 0.20f, 0.15f, 0.9f}, menu, "Back");
  struct Pad {
    const char* name;
    // Holds its own copy of the text, because these captions come from say at run time and not
    // from literals.
    std::string caption;
    const char* operation;
    float x;
  };
  // The third value is the operation sent to the menu and may differ from the caption: the Watch
  // button sends Play. Steps of 200 with buttons 184 wide leave gaps of 16.
  for (const Pad& p : {Pad{"Up Button", say(scene, "replays.up"), "Up", -400.0f},
                       Pad{"Down Button", say(scene, "replays.down"), "Down", -200.0f},
                       Pad{"Watch Button", say(scene, "replays.watch"), "Play", 0.0f},
                       Pad{"From Start Button", say(scene, "replays.from_start"), "FromStart", 200.0f},
                       Pad{"Keep Button", say(scene, "replays.keep"), "Keep", 400.0f}}) {
    captionButton(scene, p.name, canvas, Anchor::Bottom, {p.x, 66.0f}, {184.0f, 50.0f}, p.caption, 24, kButton, menu,
                  p.operation);
  }
}

// Adds to a scene that has its match already and builds no stage or camera. The canvas gets order
// 50 so that it lies above the match's own.
void dressReplayWatch(Scene& scene) {
  // Over the match's own canvas, along the bottom edge above the watch's line; the bar above
  // the buttons, as wide as their row.
  GameObject& canvas = canvasRoot(scene, "Replay Watch Canvas", 50);
  auto& buttons = scene.createObject("Replay Watch Buttons").addComponent<ReplayWatchButtons>();
  struct Pad {
    const char* name;
    std::string caption;
    const char* operation;
  };
  constexpr float kWide = 136.0f;
  constexpr float kGap = 10.0f;
  const Pad pads[] = {{"Back", say(scene, "watch.back"), "Back"},
                      {"Hold", say(scene, "watch.hold"), "Hold"},
                      {"x1", "x1", "Speed1"},
                      {"x2", "x2", "Speed2"},
                      {"x4", "x4", "Speed4"},
                      {"Forward", say(scene, "watch.forward"), "Forward"},
                      {"Next Goal", say(scene, "watch.next_goal"), "NextGoal"},
                      {"Leave", say(scene, "watch.leave"), "Leave"}};
  // Counted from the array, so adding or removing an entry centres the row anew and resizes the
  // seek bar with it.
  constexpr int kPads = static_cast<int>(std::size(pads));
  // Eight buttons and seven gaps: 8 * 136 + 7 * 10 = 1158.
  const float span = kPads * kWide + (kPads - 1) * kGap;
  for (int i = 0; i < kPads; ++i) {
    // Centre of button i, measured from the middle of the screen: the first is at -579 + 68 =
    // -511, each next one 146 further, and the last at 511, so the row is symmetric.
    const float x = -span * 0.5f + kWide * 0.5f + static_cast<float>(i) * (kWide + kGap);
    captionButton(scene, (std::string("Replay ") + pads[i].name).c_str(), canvas, Anchor::Bottom, {x, 64.0f},
                  {kWide, 46.0f}, pads[i].caption, 22, kButton, buttons, pads[i].operation);
  }
  // A finger's height to aim at; the drawn track is thinner.
  RectTransform& bar = widget(scene, "Replay Seek Bar", canvas, Anchor::Bottom, {0.0f, 118.0f}, {span, 40.0f});
  // The bar component is given no pointers here; it gets only its place and size, which begin 8
  // units above the buttons (64 + 46 = 110 against 118).
  bar.gameObject().addComponent<ReplaySeekBar>();
}

}  // namespace pa
