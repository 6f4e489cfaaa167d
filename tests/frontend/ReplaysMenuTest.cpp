// What the REPLAYS screen reads from a replay's file name (the date, the sides and the score)
// and from its header (the stadium, or that it cannot be played), and its keep mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "frontend/FixtureReplays.h"
#include "frontend/FrontFixture.h"
#include "frontend/ReplaysMenu.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayResume.h"
#include "platform/session/ReplayShelf.h"
#include "platform/session/ReplayWatch.h"
#include "platform/ui/Text.h"
#include "scenes/MatchReplay.h"
#include "texts/Texts.h"

namespace pa::test {
namespace {

TEST(ReplaysMenuTest, AFileNameTellsTheDateTheSidesAndTheScore) {
  struct Case {
    const char* file;
    const char* when;
    const char* sides;
    const char* score;
    bool kept;
  };
  const Case cases[] = {
      {"20260314-201502_France-Italy_2-1.replay", "14 Mar 2026 20:15", "France - Italy", "2-1", false},
      {"20261226-030142_Home-Visiting_0-0.keep.replay", "26 Dec 2026 03:01", "Home - Visiting", "0-0", true},
      {"20260101-000000_EEUU-Spain.replay", "1 Jan 2026 00:00", "EEUU - Spain", "", false},  // did not end
      {"20260101-000000_EEUU-Spain_10-2-3.replay", "1 Jan 2026 00:00", "EEUU - Spain", "10-2", false},
      // The same second's second match, ended and not.
      {"20260101-000000_EEUU-Spain-2_1-0.replay", "1 Jan 2026 00:00", "EEUU - Spain", "1-0", false},
      {"20260101-000000_EEUU-Spain-3.keep.replay", "1 Jan 2026 00:00", "EEUU - Spain", "", true},
      {"notadate_Home-Visiting_1-0.replay", "", "Home - Visiting", "1-0", false},
      {"20261399-250000_A-B_1-1.replay", "99 ? 2026 25:00", "A - B", "1-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ReplaysMenu::Entry e = ReplaysMenu::describe(std::string("/x/") + c.file, c.file);
    EXPECT_EQ(e.when, c.when);
    EXPECT_EQ(e.sides, c.sides);
    EXPECT_EQ(e.score, c.score);
    EXPECT_EQ(e.kept, c.kept);
  }
}

struct ReplaysScreen : FrontFixture {
  TempDir dir{"pa-replays-screen"};
  void SetUp() override {
    FrontFixture::SetUp();
    engine.services().set(std::make_shared<ReplayShelf>(ReplayShelf{dir.path.string(), matchReplayHooks()}));
  }
  void write(const std::string& name, const std::string& scene, int end = 10) {
    std::ofstream(dir.path / name) << "pitcharcade-replay 2\ngame-version " PA_VERSION
                                      "\nseed 0000000000000001 0000000000000002 0000000000000003 0000000000000004\n"
                                   << "scene " << scene << "\nstart\nend " << end << "\n";
  }
};

TEST_F(ReplaysScreen, TheListNamesTheStadiumRefusesWhatIsNoMatchAndKeepsInPlace) {
  write("20260101-000003_Italy-France_2-1.replay", "2 Stadium1");
  write("20260101-000002_Italy-France_1-0.replay", "13 Options");
  write("20260101-000001_Italy-France_0-0.replay", "3 Stadium1");
  load("Replays");
  run(0.1f);
  const auto* menu = engine.scene().findObjectOfType<ReplaysMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->entries.size(), 3u);
  EXPECT_EQ(menu->entries[0].stadium, "GREEN PARK");
  EXPECT_EQ(menu->entries[1].stadium, "(cannot be played)");
  EXPECT_EQ(menu->entries[2].stadium, "(cannot be played)");
  // KEEP on the second line marks that file and leaves the order as it was.
  press("joystick button 6");
  press("joystick button 11");
  ASSERT_EQ(menu->entries.size(), 3u);
  EXPECT_TRUE(menu->entries[1].kept);
  EXPECT_FALSE(menu->entries[0].kept);
  EXPECT_TRUE(std::filesystem::exists(menu->entries[1].path));
  EXPECT_EQ(std::filesystem::path(menu->entries[1].path).filename(), "20260101-000002_Italy-France_1-0.keep.replay");
  EXPECT_EQ(menu->selected, 1);
  press("joystick button 11");
  EXPECT_FALSE(menu->entries[1].kept);
  EXPECT_EQ(std::filesystem::path(menu->entries[1].path).filename(), "20260101-000002_Italy-France_1-0.replay");
  // WATCH on a file that is no match says why, in the player's words, and stays.
  press("joystick button 10");
  run(0.1f);
  EXPECT_EQ(currentName(), "Replays");
  EXPECT_EQ(menu->status->text, "CANNOT PLAY IT: IT IS NO MATCH OF THIS GAME");
  EXPECT_TRUE(events("replay_watch").empty());
}

// The competitions' other fixtures come from their own shelf, after the player's own matches
// (however new they are), each marked as one; KEEP marks one where it lies.
TEST_F(ReplaysScreen, TheCompetitionsFixturesFollowThePlayersOwnMarked) {
  write("20260101-000001_Italy-France_2-1.replay", "2 Stadium1");
  std::filesystem::create_directories(dir.path / kFixtureReplaysFolder);
  write(std::string(kFixtureReplaysFolder) + "/20260101-000009_Spain-Brazil_0-0.replay", "2 Stadium1");
  write(std::string(kFixtureReplaysFolder) + "/20260101-000005_EEUU-Germany_1-0.replay", "2 Stadium1");
  load("Replays");
  run(0.1f);
  const auto* menu = engine.scene().findObjectOfType<ReplaysMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->entries.size(), 3u);
  const bool fixture[] = {false, true, true};
  const char* score[] = {"2-1", "0-0", "1-0"};
  const char* sides[] = {"Italy - France", "Spain - Brazil", "USA - Germany"};  // as the player reads them
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu->entries[i].fixture, fixture[i]);
    EXPECT_EQ(menu->entries[i].score, score[i]);
    EXPECT_EQ(menu->entries[i].sides, sides[i]);
    EXPECT_EQ(menu->rows[i]->text.find(text(engine, "replays.fixture_mark")) != std::string::npos, fixture[i])
        << menu->rows[i]->text;
  }
  press("joystick button 6");
  press("joystick button 11");
  EXPECT_TRUE(
      std::filesystem::exists(dir.path / kFixtureReplaysFolder / "20260101-000009_Spain-Brazil_0-0.keep.replay"));
  EXPECT_TRUE(menu->entries[1].fixture);
}

// A replay left midway says where it goes on from, on its line and under the list; shoot
// goes on from there, Home (or the FROM START button) plays it from the start.
TEST_F(ReplaysScreen, AReplayLeftMidwayGoesOnFromThereOrFromTheStart) {
  write("20260101-000002_Italy-France_2-1.replay", "2 Stadium1");
  write("20260101-000001_Spain-Brazil_0-0.replay", "2 Stadium1", 12);
  ReplayResume::note(engine.settings(), (dir.path / "20260101-000001_Spain-Brazil_0-0.replay").string(), 83);
  load("Replays");
  run(0.1f);
  auto* menu = engine.scene().findObjectOfType<ReplaysMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->entries.size(), 2u);
  EXPECT_EQ(menu->entries[0].resume, 0);
  EXPECT_EQ(menu->entries[1].resume, 83);
  EXPECT_EQ(menu->rows[0]->text.find("FROM"), std::string::npos) << menu->rows[0]->text;
  EXPECT_NE(menu->rows[1]->text.find("FROM 1:23"), std::string::npos) << menu->rows[1]->text;
  EXPECT_EQ(menu->status->text, "");
  press("joystick button 6");
  EXPECT_EQ(menu->status->text, "WATCH GOES ON FROM 1:23 - HOME: FROM THE START");
  engine.settings().setString(kLanguageKey, "Polish");
  menu->Down();
  EXPECT_EQ(menu->status->text, "OGLĄDANIE OD 1:23 - HOME: OD POCZĄTKU");
  engine.settings().setString(kLanguageKey, "English");
  struct Case {
    const char* press;
    const char* from;
  };
  for (const Case& c : {Case{"joystick button 10", R"("from":83})"}, Case{"home", R"("from":0})"},
                        Case{"joystick button 4", R"("from":0})"}}) {
    SCOPED_TRACE(c.press);
    ReplayResume::note(engine.settings(), menu->entries[1].path, 83);
    load("Replays");
    run(0.1f);
    engine.events().clear();
    press("joystick button 6");
    press(c.press);
    const auto started = events("replay_watch");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find(c.from), std::string::npos) << started[0];
    ReplayWatch::current(engine)->leave();
    run(0.5f);
    ASSERT_EQ(currentName(), "Replays");
    menu = engine.scene().findObjectOfType<ReplaysMenu>();
    ASSERT_NE(menu, nullptr);
  }
}

}  // namespace
}  // namespace pa::test
