// The COMPETITIONS screen in the game's own scenes: the keys, the person's match and its way
// back, a drawn cup tie's shoot-out, the round's other fixtures.
#include "competition/CompetitionMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "competition/CompetitionStore.h"
#include "competition/PenaltyShootout.h"
#include "competition/ShootoutBot.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Text.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"
#include "scenes/Teams.h"
#include "texts/Texts.h"

namespace pa {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MenuFixture {
  explicit MenuFixture(std::uint64_t seed = 3) : engine(seed, SettingsStore::inMemory()) {
    engine.log().setEcho(false);
    SettingsStore& s = engine.settings();
    s.setInt("TimeMatch", 1);
    s.setString(HouseAds::kAdsKey, "off");
    registerScenes(engine);
    engine.setPicturesDrawn(false);
    engine.events().setRecord(true);
  }
  CompetitionMenu* open() {
    engine.loadSceneNow("Competitions");
    engine.tick(kDt);  // the screen has started
    return engine.scene().findObjectOfType<CompetitionMenu>();
  }
  void press(const char* name) {
    engine.input().setButton(name, true, Input::Script);
    engine.tick(kDt);
    engine.input().setButton(name, false, Input::Script);
    engine.tick(kDt);
  }
  // Ticks until the screen is up again with nothing left to run.
  CompetitionMenu* backOnTheScreen(long long most) {
    CompetitionMenu* m = nullptr;
    for (long long i = 0; i < most && !m; ++i) {
      engine.tick(kDt);
      m = engine.scene().findObjectOfType<CompetitionMenu>();
    }
    // Its first frame takes the result in; then the round's other fixtures run, one a frame.
    for (int i = 0; m && i < 2 * kCompetitionTeams; ++i) engine.tick(kDt);
    return m && !m->running ? m : nullptr;
  }
  // A mouse click in the middle of the named object, as the canvas takes it.
  void click(const char* name) {
    CanvasSystem& canvas = engine.scene().system<CanvasSystem>();
    const Rect r = canvas.rectOf(*engine.scene().find(name));
    const vec2 at{r.x + r.width * 0.5f, static_cast<float>(Screen::of(engine).height()) - (r.y + r.height * 0.5f)};
    canvas.pointerDown(CanvasSystem::kMousePointer, at);
    canvas.pointerUp(CanvasSystem::kMousePointer, at);
    engine.tick(kDt);
  }
  bool sawScene(const std::string& name) {
    for (const auto& l : engine.events().lines()) {
      if (l.find("\"event\":\"scene\"") != std::string::npos &&
          l.find("\"name\":\"" + name + "\"") != std::string::npos)
        return true;
    }
    return false;
  }
  Engine engine;
};

TEST(CompetitionMenuTest, TheKeysChooseTheKindAndTheTeamAndGoBack) {
  MenuFixture f;
  CompetitionMenu* m = f.open();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->page, CompetitionMenu::Page::CHOOSE);
  f.press("joystick button 6");  // down: LEAGUE
  f.press("joystick button 6");  // nothing under way: no CONTINUE to go to
  EXPECT_EQ(m->selected, 1);
  f.press("joystick button 5");
  EXPECT_EQ(m->selected, 0);
  f.press("joystick button 6");
  f.press("joystick button 10");
  EXPECT_EQ(m->page, CompetitionMenu::Page::TEAM);
  EXPECT_EQ(m->starting, CompetitionKind::League);
  f.press("joystick button 3");
  f.press("joystick button 3");
  f.press("joystick button 6");  // the second row
  EXPECT_EQ(m->selected, 6);
  f.press("joystick button 3");
  f.press("joystick button 3");  // the last team, and no further
  EXPECT_EQ(m->selected, 7);
  f.press("joystick button 4");
  EXPECT_EQ(m->selected, 6);
  f.press("escape");
  EXPECT_EQ(m->page, CompetitionMenu::Page::CHOOSE);
  f.press("joystick button 5");
  f.press("joystick button 10");  // CUP
  f.press("joystick button 4");
  f.press("return");  // France, the first
  EXPECT_EQ(m->page, CompetitionMenu::Page::OVERVIEW);
  const auto load = loadCompetition(f.engine.settings());
  ASSERT_TRUE(load.competition);
  EXPECT_EQ(load.competition->kind, CompetitionKind::Cup);
  EXPECT_EQ(load.competition->teams[static_cast<std::size_t>(load.competition->playerTeam)], "France");
  // Under way, the first page offers CONTINUE.
  f.press("escape");
  f.press("joystick button 6");
  f.press("joystick button 6");
  f.press("joystick button 6");
  EXPECT_EQ(m->selected, 2);
  f.press("joystick button 10");
  EXPECT_EQ(m->page, CompetitionMenu::Page::OVERVIEW);
  f.press("escape");
  f.press("escape");
  EXPECT_TRUE(f.sawScene("MenuStart"));
}

// A new cup or league while one is under way asks first; a key, a pad button or the
// question's own button answers. No keeps the one under way as it was; yes goes on to the teams,
// and the new one takes the old one's place once its team is picked.
TEST(CompetitionMenuTest, ANewOneAsksBeforeItReplacesTheOneUnderWay) {
  struct Case {
    const char* key;  // nullptr: the button is clicked
    const char* button;
    bool replace;
  };
  const Case cases[] = {
      {"n", nullptr, false},          {"escape", nullptr, false},
      {"backspace", nullptr, false},  {"joystick button 11", nullptr, false},
      {nullptr, "Replace No", false}, {"y", nullptr, true},
      {"return", nullptr, true},      {"joystick button 10", nullptr, true},
      {nullptr, "Replace Yes", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key ? k.key : k.button);
    MenuFixture f;
    CompetitionMenu* m = f.open();
    m->Cup();
    m->Pick(2);
    const std::string before = f.engine.settings().getString(kCompetitionKey);
    f.press("escape");
    ASSERT_EQ(m->page, CompetitionMenu::Page::CHOOSE);
    f.press("joystick button 6");
    f.press("joystick button 10");  // LEAGUE
    ASSERT_TRUE(m->asking);
    EXPECT_EQ(m->page, CompetitionMenu::Page::CHOOSE);
    EXPECT_TRUE(m->replacePrompt->activeSelf());
    EXPECT_EQ(m->replaceQuestion->text, text(f.engine, "competition.replace_league"));
    // Under the question the screen's own buttons take no click.
    f.click("Back Button");
    f.click("Cup Button");
    ASSERT_TRUE(m->asking);
    if (k.key) {
      f.press(k.key);
    } else {
      f.click(k.button);
    }
    EXPECT_FALSE(m->asking);
    EXPECT_FALSE(m->replacePrompt->activeSelf());
    EXPECT_FALSE(f.sawScene("MenuStart")) << "the answer also went back";
    EXPECT_EQ(f.engine.settings().getString(kCompetitionKey), before);
    EXPECT_EQ(m->page, k.replace ? CompetitionMenu::Page::TEAM : CompetitionMenu::Page::CHOOSE);
    // The event log tells the question and its answer, for the league that would be started.
    std::vector<std::string> told;
    for (const auto& l : f.engine.events().lines()) {
      if (l.find("\"event\":\"competition_replace\"") == std::string::npos) continue;
      EXPECT_NE(l.find("\"kind\":\"league\""), std::string::npos) << l;
      told.push_back(l.substr(l.find("\"answer\"")));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"\"answer\":\"asked\"}",
                                              k.replace ? "\"answer\":\"yes\"}" : "\"answer\":\"no\"}"}));
    if (!k.replace) {
      EXPECT_TRUE(m->continueButton->activeSelf());
      continue;
    }
    EXPECT_EQ(m->starting, CompetitionKind::League);
    f.press("return");  // the first team
    const auto load = loadCompetition(f.engine.settings());
    ASSERT_TRUE(load.competition);
    EXPECT_EQ(load.competition->kind, CompetitionKind::League);
    EXPECT_EQ(load.competition->teams[static_cast<std::size_t>(load.competition->playerTeam)], kTeamNames[0]);
  }
  // With nothing under way, or the one there finished, nothing is asked.
  MenuFixture f;
  CompetitionMenu* m = f.open();
  m->League();
  EXPECT_FALSE(m->asking);
  EXPECT_EQ(m->page, CompetitionMenu::Page::TEAM);
}

TEST(CompetitionMenuTest, ThePersonsMatchComesBackAndTheRoundIsPlayedOut) {
  MenuFixture f;
  f.engine.addSystem(std::make_shared<AutoPlay>(f.engine, 3));
  CompetitionMenu* m = f.open();
  m->League();
  m->Pick(5);  // Italy
  const std::size_t mine = *loadCompetition(f.engine.settings()).competition->playerFixture();
  m->Play();
  f.engine.tick(kDt);
  EXPECT_EQ(f.engine.settings().getString("KindCompetition"), kCompetitionMatch);
  EXPECT_EQ(f.engine.settings().getString("Local"), "Italy");
  ASSERT_TRUE(f.sawScene("Stadium1") || f.sawScene("Stadium2") || f.sawScene("Stadium3"));
  m = f.backOnTheScreen(60LL * 60 * 5);
  ASSERT_NE(m, nullptr) << "the match never came back to the screen";
  const Competition c = *loadCompetition(f.engine.settings()).competition;
  const Fixture& played = c.fixtures[mine];
  ASSERT_TRUE(played.played);
  const bool home = played.home == c.playerTeam;
  EXPECT_EQ(home ? played.homeGoals : played.visitGoals, f.engine.settings().getInt("ScoreLocal"));
  EXPECT_EQ(home ? played.visitGoals : played.homeGoals, f.engine.settings().getInt("ScoreVisit"));
  // The round's three other fixtures were played and stored; the next round waits for the person.
  EXPECT_EQ(c.currentRound(), 1);
  EXPECT_EQ(m->runDone, 3);
  EXPECT_EQ(m->heading->text, text(f.engine, "competition.league") + ": " + text(f.engine, "competition.round") + " 2");
  // The table as shown: place, team and points by row, the person's row marked.
  const auto rows = c.table();
  const int cols = CompetitionMenu::kTableColumns;
  EXPECT_EQ(m->tableCells[static_cast<std::size_t>(cols - 1)]->text, text(f.engine, "competition.col_pts"));
  for (int r = 0; r < kCompetitionTeams; ++r) {
    const TableRow& row = rows[static_cast<std::size_t>(r)];
    const auto cell = [&](int col) { return m->tableCells[static_cast<std::size_t>((r + 1) * cols + col)]->text; };
    EXPECT_EQ(cell(0), std::to_string(r + 1));
    EXPECT_EQ(cell(1), teamText(f.engine, c.teams[static_cast<std::size_t>(row.team)]));
    EXPECT_EQ(cell(2), "1");
    EXPECT_EQ(cell(cols - 1), std::to_string(row.points()));
    EXPECT_EQ(m->tableMarks[static_cast<std::size_t>(r)]->activeSelf(), row.team == c.playerTeam) << r;
  }
  EXPECT_EQ(f.engine.settings().getString("KindCompetition"), "Friendly");
  EXPECT_FALSE(CompetitionSession::of(f.engine));
}

// A game closed during a competition's match leaves its kind in the store; the title plays
// friendlies and the run of stadiums, so it sets the kind back (and the ratings stay out of them).
TEST(CompetitionMenuTest, TheTitleLeavesACompetitionsMatchThatNeverCameBack) {
  MenuFixture f;
  f.engine.settings().setString("KindCompetition", kCompetitionMatch);
  CompetitionSession::start(f.engine, 2);
  f.engine.loadSceneNow("MenuStart");
  f.engine.tick(kDt);
  EXPECT_EQ(f.engine.settings().getString("KindCompetition"), "Friendly");
  EXPECT_FALSE(CompetitionSession::of(f.engine));
  // Whatever else a person chose stays.
  f.engine.settings().setString("KindCompetition", "Online");
  f.engine.loadSceneNow("MenuStart");
  f.engine.tick(kDt);
  EXPECT_EQ(f.engine.settings().getString("KindCompetition"), "Online");
}

TEST(CompetitionMenuTest, ADrawnCupTieGoesToPenaltiesAndComesBackSettled) {
  MenuFixture f;
  f.engine.addSystem(std::make_shared<ShootoutBot>(f.engine, 3));
  CompetitionMenu* m = f.open();
  m->Cup();
  m->Pick(0);  // France
  const std::size_t mine = *loadCompetition(f.engine.settings()).competition->playerFixture();
  // As the match's way out leaves it: the session open, a 1-1 at the whistle.
  CompetitionSession::start(f.engine, mine);
  f.engine.settings().setInt("ScoreLocal", 1);
  f.engine.settings().setInt("ScoreVisit", 1);
  f.engine.scenes().loadScene("Competitions");
  f.engine.tick(kDt);
  f.engine.tick(kDt);
  ASSERT_TRUE(f.sawScene("Shootout"));
  EXPECT_FALSE(loadCompetition(f.engine.settings()).competition->fixtures[mine].played)
      << "stored before its shoot-out";
  m = f.backOnTheScreen(60LL * 60 * 5);
  ASSERT_NE(m, nullptr);
  const Competition c = *loadCompetition(f.engine.settings()).competition;
  const Fixture& tie = c.fixtures[mine];
  ASSERT_TRUE(tie.played);
  EXPECT_EQ(tie.homeGoals, 1);
  EXPECT_TRUE(tie.penalties);
  EXPECT_NE(tie.homePenalties, tie.visitPenalties);
  // The shoot-out's home side is the person's, whichever side of the fixture the person is.
  const PenaltyShootout* none = f.engine.scene().findObjectOfType<PenaltyShootout>();
  EXPECT_EQ(none, nullptr);
  std::string result;
  for (const auto& l : f.engine.events().lines()) {
    if (l.find("\"event\":\"result\"") != std::string::npos && l.find("penalties") != std::string::npos) result = l;
  }
  const bool personHome = tie.home == c.playerTeam;
  const std::string personFirst = std::to_string(personHome ? tie.homePenalties : tie.visitPenalties) + "-" +
                                  std::to_string(personHome ? tie.visitPenalties : tie.homePenalties);
  EXPECT_NE(result.find("\"penalties\":\"" + personFirst + "\""), std::string::npos) << result;
  // The quarter-finals are complete and the semi-finals drawn: the bracket shows them, the
  // final still open.
  EXPECT_EQ(c.currentRound(), 1);
  EXPECT_EQ(c.fixtures.size(), 6u);
  ASSERT_EQ(m->bracketLines.size(), 7u);
  EXPECT_NE(m->bracketLines[mine]->text.find(text(f.engine, "competition.pens")), std::string::npos)
      << m->bracketLines[mine]->text;
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(
        m->bracketLines[i]->text.rfind(teamText(f.engine, c.teams[static_cast<std::size_t>(c.fixtures[i].home)]), 0),
        0u)
        << m->bracketLines[i]->text;
  }
  EXPECT_EQ(m->bracketLines[6]->text, "-");
}

}  // namespace
}  // namespace pa
