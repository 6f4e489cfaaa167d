/*
 * Lays out the whole competition menu in one call and hands the widgets that change later to one
 * CompetitionMenu through its pointers and lists. The menu component is created before the widgets
 * because each button is bound to it with the name of an operation. Three stretched pages share
 * the canvas, while the title, back button, hint and status hang from the canvas itself, so
 * switching a page leaves them alone. The lists are filled in creation order, so reordering the
 * building code changes what an index refers to. The replace question is built last and starts
 * hidden.
 */
#include "scenes/CompetitionScene.h"

#include <string>

#include "competition/CompetitionMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/FrontKit.h"
#include "scenes/MatchKit.h"
#include "scenes/Teams.h"
#include "texts/Texts.h"

namespace pa {

namespace {

const vec4 kButton{0.15f, 0.45f, 0.85f, 0.9f};
const vec4 kMark{0.95f, 0.78f, 0.15f, 0.9f};
const vec4 kRowMark{0.95f, 0.78f, 0.15f, 0.30f};
const vec4 kBack{0.45f, 0.20f, 0.15f, 0.9f};
// The overview: the bracket or table on the left, the person's fixture and the round on the
// right, both under the heading and above the hint line.
constexpr float kLeftWidth = 720.0f;
constexpr float kRightWidth = 460.0f;
constexpr float kPanelHeight = 470.0f;
constexpr float kPanelTop = -120.0f;
constexpr float kRowHeight = 46.0f;
// Table columns: place, team, then eight numbers.
constexpr float kColumnX[] = {20.0f, 60.0f, 270.0f, 320.0f, 370.0f, 420.0f, 470.0f, 525.0f, 580.0f, 640.0f};
// Widths pair with kColumnX by index. The last column ends at 640 + 60 = 700, which leaves 20 of
// the panel's 720 free, as on the left.
constexpr float kColumnW[] = {40.0f, 200.0f, 50.0f, 50.0f, 50.0f, 50.0f, 55.0f, 55.0f, 60.0f, 60.0f};
// The question before a new competition replaces the one under way: wide enough for its keys'
// line in either language at 24 points.
constexpr float kQuestionWidth = 900.0f;
constexpr float kQuestionHeight = 300.0f;

// A button with a gold frame behind it that shows while it is the chosen one.
GameObject& choice(Scene& scene, const char* name, GameObject& parent, const vec2& at, const vec2& size,
                   const std::string& caption, CompetitionMenu& menu, const char* operation,
                   std::vector<GameObject*>& marks) {
  // Both hang from the top, so moving the frame up 6 and making it 12 larger leaves a rim of 6 all
  // round: a button from -170 to -250 gets a frame from -164 to -256. The frame is the button's
  // sibling, not its child.
  RectTransform& mark = panel(scene, (std::string(name) + " Mark").c_str(), parent, Anchor::Top, at + vec2(0.0f, 6.0f),
                              size + vec2(12.0f, 12.0f), kMark);
  marks.push_back(&mark.gameObject());
  return captionButton(scene, name, parent, Anchor::Top, at, size, caption, 34, kButton, menu, operation).gameObject();
}

}  // namespace

void buildCompetitionScene(Scene& scene) {
  menuStage(scene, kMenuBackground, {0.0f, 1.0f, -6.0f}, {0.0f, 1.0f, 0.0f});
  CompetitionMenu& menu = scene.createObject("Competitions").addComponent<CompetitionMenu>();
  GameObject& canvas = canvasRoot(scene, "Canvas", 0);
  label(scene, "Competitions Title", canvas, Anchor::Top, {0.0f, -24.0f}, {800.0f, 70.0f},
        say(scene, "competition.title"), 52)
      .color = kMenuGold;
  captionButton(scene, "Back Button", canvas, Anchor::TopLeft, {24.0f, -24.0f}, {160.0f, 56.0f}, say(scene, "back"), 28,
                kBack, menu, "Back");
  label(scene, "Competitions Hint", canvas, Anchor::Bottom, {0.0f, 14.0f}, {1200.0f, 40.0f},
        say(scene, "competition.hint"), 24);
  Text& status = label(scene, "Competitions Status", canvas, Anchor::Bottom, {0.0f, 56.0f}, {1200.0f, 60.0f}, "", 24);
  status.color = kMenuGold;
  menu.status = &status;

  // Page 1: cup, league, or the one under way.
  GameObject& choose = widget(scene, "Choose Page", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}).gameObject();
  // The three pages cover the same area. Which of them shows is not settled here; the menu gets a
  // pointer to each.
  menu.choosePage = &choose;
  choice(scene, "Cup Button", choose, {0.0f, -170.0f}, {420.0f, 80.0f}, say(scene, "competition.cup"), menu, "Cup",
         menu.chooseMarks);
  choice(scene, "League Button", choose, {0.0f, -280.0f}, {420.0f, 80.0f}, say(scene, "competition.league"), menu,
         "League", menu.chooseMarks);
  // The pointer kept is the button alone. Its frame is the third entry of chooseMarks, after Cup
  // and League, and hiding the button does not hide it.
  menu.continueButton = &choice(scene, "Continue Button", choose, {0.0f, -390.0f}, {420.0f, 80.0f},
                                say(scene, "competition.continue"), menu, "Continue", menu.chooseMarks);

  // Page 2: the eight teams, four a row.
  GameObject& teams = widget(scene, "Team Page", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}).gameObject();
  menu.teamPage = &teams;
  label(scene, "Pick Team", teams, Anchor::Top, {0.0f, -110.0f}, {800.0f, 50.0f}, say(scene, "competition.pick_team"),
        34);
  for (int i = 0; i < kCompetitionTeams; ++i) {
    // Columns stand 280 apart, at -420, -140, 140 and 420, so buttons 250 wide leave gaps of 30.
    // Team 5 falls in column 1 of the second row, at -140, -330.
    const float x = -420.0f + 280.0f * static_cast<float>(i % 4);
    const float y = -200.0f - 130.0f * static_cast<float>(i / 4);
    const std::string name = std::string("Team ") + kTeamNames[static_cast<std::size_t>(i)];
    // The object's name uses the plain team name, the caption goes through teamText, and the
    // operation carries the index, such as "Team5". The operation string is a temporary that ends
    // with this statement, so nothing called here may keep the bare pointer.
    choice(scene, name.c_str(), teams, {x, y}, {250.0f, 90.0f},
           teamText(scene.engine(), kTeamNames[static_cast<std::size_t>(i)]), menu,
           ("Team" + std::to_string(i)).c_str(), menu.teamMarks);
  }

  // Page 3: the bracket or the table, the person's next fixture, the round.
  GameObject& over = widget(scene, "Overview Page", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}).gameObject();
  menu.overviewPage = &over;
  menu.heading = &label(scene, "Overview Heading", over, Anchor::Top, {0.0f, -82.0f}, {1000.0f, 40.0f}, "", 30);
  // Each panel is shifted by half the other's width plus half the gap of 20. Their centres at -240
  // and 370 make them span -600 to 120 and 140 to 600, centred as a pair.
  RectTransform& left = panel(scene, "Standings", over, Anchor::Top, {-(kRightWidth + 20.0f) * 0.5f, kPanelTop},
                              {kLeftWidth, kPanelHeight}, kMenuPanel);
  RectTransform& bracket = widget(scene, "Bracket", left.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  menu.bracket = &bracket.gameObject();
  static constexpr const char* kRounds[] = {"competition.quarter_finals", "competition.semi_finals",
                                            "competition.final"};
  // Seven lines go into one flat list: 0 to 3 are the quarter-finals, 4 and 5 the semi-finals, 6
  // the final.
  const int perRound[] = {4, 2, 1};
  // Running top edge of the next line. The rounds use 190, 118 and 82 units, so it ends at -404,
  // inside the panel's 470; larger rows have to keep within that.
  float y = -14.0f;
  for (int r = 0; r < 3; ++r) {
    Text& head = label(scene, (std::string("Bracket Round ") + std::to_string(r + 1)).c_str(), bracket.gameObject(),
                       Anchor::Top, {0.0f, y}, {kLeftWidth - 40.0f, 36.0f}, say(scene, kRounds[r]), 26);
    head.color = kMenuGold;
    y -= 38.0f;
    for (int k = 0; k < perRound[r]; ++k) {
      // Numbered from 1 by the list's size before the push, so the names continue across rounds.
      const std::string name = "Bracket Line " + std::to_string(menu.bracketLines.size() + 1);
      menu.bracketLines.push_back(&label(scene, name.c_str(), bracket.gameObject(), Anchor::Top, {0.0f, y},
                                         {kLeftWidth - 40.0f, 34.0f}, "", 24));
      y -= 36.0f;
    }
    y -= 8.0f;
  }
  // Fills the same panel as the bracket, under an object of its own, so that either can show
  // without the other.
  RectTransform& table = widget(scene, "Table", left.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f});
  menu.table = &table.gameObject();
  for (int r = 0; r <= CompetitionMenu::kTableRows; ++r) {
    // Row 0 is the heading, and the rows below it drop a further 6: row 1 starts at -14 - 46 - 6 =
    // -66.
    const float ry = -14.0f - kRowHeight * static_cast<float>(r) - (r > 0 ? 6.0f : 0.0f);
    if (r > 0) {
      RectTransform& mark = panel(scene, ("Table Mark " + std::to_string(r)).c_str(), table.gameObject(),
                                  Anchor::TopLeft, {10.0f, ry}, {kLeftWidth - 20.0f, kRowHeight - 4.0f}, kRowMark);
      // The heading has no mark, so row r's mark is at index r - 1, while tableCells does count
      // the heading.
      menu.tableMarks.push_back(&mark.gameObject());
    }
    // kColumnX and kColumnW hold ten entries each, so kTableColumns must not exceed ten.
    for (int c = 0; c < CompetitionMenu::kTableColumns; ++c) {
      Text& t = label(scene, ("Table " + std::to_string(r) + "," + std::to_string(c)).c_str(), table.gameObject(),
                      Anchor::TopLeft, {kColumnX[c], ry}, {kColumnW[c], kRowHeight - 4.0f}, "", 24);
      t.alignment = c == 1 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
      if (r == 0) t.color = kMenuGold;
      // Stored row by row: the cell at row r, column c is at r * kTableColumns + c.
      menu.tableCells.push_back(&t);
    }
  }

  RectTransform& right = panel(scene, "Next Fixture", over, Anchor::Top, {(kLeftWidth + 20.0f) * 0.5f, kPanelTop},
                               {kRightWidth, kPanelHeight}, kMenuPanel);
  menu.nextText = &label(scene, "Next Text", right.gameObject(), Anchor::Top, {0.0f, -14.0f},
                         {kRightWidth - 30.0f, 130.0f}, "", 26);
  Text& roundHead = label(scene, "Round Head", right.gameObject(), Anchor::Top, {0.0f, -160.0f},
                          {kRightWidth - 30.0f, 36.0f}, say(scene, "competition.round_results"), 26);
  roundHead.color = kMenuGold;
  for (int i = 0; i < 3; ++i) {
    menu.roundLines.push_back(&label(scene, ("Round Line " + std::to_string(i + 1)).c_str(), right.gameObject(),
                                     Anchor::Top, {0.0f, -200.0f - 36.0f * static_cast<float>(i)},
                                     {kRightWidth - 30.0f, 34.0f}, "", 22));
  }
  Button& play = captionButton(scene, "Play Button", right.gameObject(), Anchor::Bottom, {0.0f, 20.0f}, {300.0f, 70.0f},
                               say(scene, "competition.play"), 34, {0.10f, 0.55f, 0.20f, 0.9f}, menu, "Play");
  menu.playButton = &play.gameObject();
  // captionButton returns just the button, so its caption is looked up among the direct children
  // for the menu to reword later.
  for (GameObject* child : play.gameObject().children()) {
    if (auto* t = child->getComponent<Text>()) menu.playCaption = t;
  }
  // Spans 30 to 80 above the panel's bottom, within the play button's 20 to 90: the two take the
  // same place, and the menu holds a pointer to each.
  RectTransform& bar = panel(scene, "Progress", right.gameObject(), Anchor::Bottom, {0.0f, 30.0f},
                             {menu.progressWidth + 8.0f, 50.0f}, {0.02f, 0.04f, 0.10f, 0.95f});
  menu.progress = &bar.gameObject();
  // Starts with no width. The inset of 4 and the bar's extra 8 leave an even border of 4 once the
  // fill reaches progressWidth.
  menu.progressFill = &panel(scene, "Progress Fill", bar.gameObject(), Anchor::Left, {4.0f, 0.0f}, {0.0f, 42.0f},
                             {0.10f, 0.55f, 0.20f, 1.0f});
  menu.progressText =
      &label(scene, "Progress Text", bar.gameObject(), Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, "", 22);

  // Over everything, as the quit question: the screen dims and nothing under it takes a click.
  RectTransform& shade =
      panel(scene, "Replace Shade", canvas, Anchor::Stretch, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
  shade.gameObject().getComponent<Image>()->raycastTarget = true;
  menu.replacePrompt = &shade.gameObject();
  RectTransform& box = panel(scene, "Replace Question", shade.gameObject(), Anchor::Center, {0.0f, 0.0f},
                             {kQuestionWidth, kQuestionHeight}, {0.05f, 0.05f, 0.10f, 0.95f});
  // Starts with the cup's wording; the pointer is kept so the menu can change the question.
  menu.replaceQuestion = &label(scene, "Replace Text", box.gameObject(), Anchor::Top, {0.0f, -24.0f},
                                {kQuestionWidth - 40.0f, 60.0f}, say(scene, "competition.replace_cup"), 44);
  label(scene, "Replace Lost", box.gameObject(), Anchor::Top, {0.0f, -88.0f}, {kQuestionWidth - 40.0f, 40.0f},
        say(scene, "competition.replace_lost"), 26)
      .color = kMenuGold;
  // The two answers span -310 to -30 and 30 to 310, a gap of 60 about the middle of the box.
  captionButton(scene, "Replace Yes", box.gameObject(), Anchor::Top, {-170.0f, -148.0f}, {280.0f, 66.0f},
                say(scene, "competition.replace_yes"), 30, kButton, menu, "Replace");
  captionButton(scene, "Replace No", box.gameObject(), Anchor::Top, {170.0f, -148.0f}, {280.0f, 66.0f},
                say(scene, "competition.replace_no"), 30, kBack, menu, "Keep");
  label(scene, "Replace Keys", box.gameObject(), Anchor::Bottom, {0.0f, 14.0f}, {kQuestionWidth - 40.0f, 40.0f},
        say(scene, "competition.replace_keys"), 24);
  // The question box is a child of the shade, so this one switch hides or shows the whole prompt.
  shade.gameObject().setActive(false);
}

}  // namespace pa
