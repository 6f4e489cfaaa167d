/*
 * Checks the text form of a recorded match and the folder that holds such files, without running a
 * game. Replay text comes either from the writer functions or from a fixed header with
 * hand-written body lines, and goes through one parsing helper. The tests then look at what
 * survives: header fields, changes, hashes and the last playable tick. The folder tests fill a
 * temporary directory with tiny files and check which names remain after marking and rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayRecorder.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

const std::string kHeader =
    "pitcharcade-replay 1\ngame-version 1.0\nseed 000000000000002a 0000000000000000 0000000000000001 "
    "ffffffffffffffff\nscene 2 Stadium1\nsetting Local text Italy\n"
    "setting TimeMatch int 3\nsetting Visit absent\nstate mode -1\nheld joystick button 5\n"
    "axis-start 0.5 0.25 Horizontal\nstart\n";

// The version given here has to equal the game-version in the tests' headers. An empty result
// leaves its reason in error, while trouble in the body still yields a replay, with the reason in
// its problem field.
std::optional<replay::Replay> parse(const std::string& text, std::string& error) {
  return replay::parseReplay(text, "1.0", isReplayInputName, error);
}

TEST(ReplayFileTest, WrittenLinesReadBackAsWritten) {
  replay::Header h;
  h.gameVersion = "1.0";
  // The largest 64-bit value, zero, a small number and one with a leading zero hex digit exercise
  // the full width of a seed word.
  h.seed = {18446744073709551615ull, 0, 7, 0x0123456789abcdefull};
  h.sceneIndex = 92;
  h.sceneName = "TwoPlayerMatch";
  h.settings = {{"Local", replay::Setting::Kind::Text, "EEUU", 0},
                {"fame", replay::Setting::Kind::Number, "", -7},
                {"Ads", replay::Setting::Kind::Absent, "", 0}};
  h.held = {"left shift"};
  // Neither value has an exact binary form, so they compare equal later only if the text carries
  // enough digits to restore the same float.
  h.axes = {{"Vertical", -0.1f, 0.3333333f}};
  using K = replay::Change::Kind;
  // Ticks must not run backwards. Hash 1 closes the second that ends at tick 60, so it stands
  // between the changes of tick 1 and the one at tick 61.
  std::string text = replay::headerText(h) + replay::changeLine({1, K::Tap, "joystick button 12", 0.0f}) +
                     replay::changeLine({1, K::Axis, "Horizontal", 0.1f}) +
                     replay::hashLine({1, 0xfedcba9876543210ull}) + replay::changeLine({61, K::Retap, "space", 0.0f}) +
                     replay::endLine(70);
  std::string error;
  const auto r = parse(text, error);
  ASSERT_TRUE(r) << error;
  EXPECT_TRUE(r->problem.empty());
  EXPECT_EQ(r->header.seed, h.seed);
  EXPECT_EQ(r->header.sceneIndex, 92);
  EXPECT_EQ(r->header.sceneName, "TwoPlayerMatch");
  ASSERT_EQ(r->header.settings.size(), 3u);
  EXPECT_EQ(r->header.settings[0].text, "EEUU");
  EXPECT_EQ(r->header.settings[1].number, -7);
  EXPECT_EQ(r->header.settings[2].kind, replay::Setting::Kind::Absent);
  EXPECT_EQ(r->header.held, std::vector<std::string>{"left shift"});
  EXPECT_EQ(r->header.axes[0].smooth, 0.3333333f);  // bit for bit
  ASSERT_EQ(r->changes.size(), 3u);
  EXPECT_EQ(r->changes[0].kind, K::Tap);
  EXPECT_EQ(r->changes[1].value, 0.1f);
  EXPECT_EQ(r->changes[2].name, "space");
  ASSERT_EQ(r->hashes.size(), 1u);
  EXPECT_EQ(r->hashes[0].value, 0xfedcba9876543210ull);
  EXPECT_EQ(r->endTick, 70);
  // The end line moves lastTick from the final change at 61 to 70, so the idle ticks in between
  // still belong to the replay.
  EXPECT_EQ(r->lastTick, 70);
}

TEST(ReplayFileTest, ABadBodyLineStopsTheReadingThereKeepingWhatCameBefore) {
  struct Case {
    const char* line;
    const char* why;
  };
  const Case cases[] = {
      {"5 down joystick button 5\n", "a tick before the last one"},
      {"11 down joystick button 13\n", "no such button"},
      {"11 down rm -rf\n", "no input name"},
      {"11 axis nan Horizontal\n", "not finite"},
      {"11 axis 1.5 Horizontal\n", "out of range"},
      {"11 hold joystick button 5\n", "unknown verb"},
      {"hash 1 12345\n", "a short hash"},
      {"hash 0 0123456789abcdef\n", "a second before the last hash"},
      {"99999999999 down space\n", "a tick past any match"},
      {"end 5\n", "an end before the last tick"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Eleven header lines, a change and a hash put the bad line at 14. The valid lines after it
    // must leave no trace, which shows that reading stops there instead of skipping one line.
    const std::string text = kHeader + "10 down space\nhash 1 0123456789abcdef\n" + c.line + "70 up space\nend 80\n";
    const auto r = parse(text, error);
    ASSERT_TRUE(r) << c.why << ": " << error;
    EXPECT_EQ(r->problem, "is damaged at line 14") << c.why;
    EXPECT_EQ(r->changes.size(), 1u) << c.why;
    // The hash of second 1 covers ticks up to 1 * 60 = 60, further than the change at tick 10.
    EXPECT_EQ(r->lastTick, 60) << c.why;
    EXPECT_FALSE(r->endTick) << c.why;
  }
  std::string error;
  const auto longLine = parse(kHeader + "10 down " + std::string(600, 'a') + "\n", error);
  ASSERT_TRUE(longLine);
  EXPECT_EQ(longLine->problem, "is damaged at line 12");
}

TEST(ReplayFileTest, ATornLastLineIsIgnoredAndTheTickItMayHaveSplitIsNotPlayed) {
  std::string error;
  // Cut in the middle of tick 20's changes: tick 20 may have lost some, so play stops at 19.
  const auto r = parse(kHeader + "10 down space\n20 up space\n20 down joystick butt", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->problem, "is cut short");
  // Both complete changes stay in the list, even the one at tick 20, which lastTick then leaves
  // out of play.
  EXPECT_EQ(r->changes.size(), 2u);
  EXPECT_EQ(r->lastTick, 19);
  // A cut right after a hash line keeps every tick up to it.
  const auto h = parse(kHeader + "10 down space\nhash 1 0123456789abcdef\n3", error);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->lastTick, 60);
}

TEST(ReplayLibraryTest, TheNewestFiftyStayAndAMarkedOneIsNeverRemoved) {
  test::TempDir dir("pa-replays");
  auto name = [](int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "20260101-%06d_France-Italy.replay", i);
    return std::string(buf);
  };
  for (int i = 0; i < 55; ++i) std::ofstream(dir.path / name(i)) << "x";
  std::ofstream(dir.path / "notes.txt") << "not a replay";
  // The two oldest are marked to keep; the oldest unmarked one is the file being written.
  ASSERT_NE(ReplayLibrary::setKept((dir.path / name(0)).string(), true), "");
  // Marking renames the file, with .keep put before .replay, and returns the new path; the old
  // path no longer names it.
  const std::string kept1 = ReplayLibrary::setKept((dir.path / name(1)).string(), true);
  ASSERT_EQ(kept1, (dir.path / "20260101-000001_France-Italy.keep.replay").string());
  ReplayLibrary library(dir.path.string());
  // The path passed in is spared. Marked files count towards the limit: of 55 replays five must
  // go, 0 and 1 are marked and 2 is spared, so 3 to 7 are removed.
  library.rotate((dir.path / name(2)).string());
  const auto left = library.list();
  ASSERT_EQ(left.size(), ReplayLibrary::kKept);
  EXPECT_TRUE(fs::exists(dir.path / "20260101-000000_France-Italy.keep.replay"));
  EXPECT_TRUE(fs::exists(kept1));
  EXPECT_TRUE(fs::exists(dir.path / name(2)));
  for (int i = 3; i <= 7; ++i) EXPECT_FALSE(fs::exists(dir.path / name(i))) << i;
  EXPECT_TRUE(fs::exists(dir.path / name(8)));
  EXPECT_TRUE(fs::exists(dir.path / "notes.txt"));
  EXPECT_EQ(left.front().name, name(54));  // newest first
  EXPECT_TRUE(left.back().kept);
  // The mark comes off again.
  EXPECT_EQ(ReplayLibrary::setKept(kept1, false), (dir.path / name(1)).string());
}

TEST(ReplayLibraryTest, FileNamesKeepOnlySafeCharacters) {
  EXPECT_EQ(ReplayLibrary::clean("../Fr ance/-It\naly"), "France-Italy");
  const std::string stem = ReplayLibrary::stem(0, "a/b");
  // The time part is as long as 20260101-000000, 15 characters; the slash is dropped from the
  // label, leaving _ab.
  EXPECT_EQ(stem.size(), 15u + 3u);
  EXPECT_EQ(stem.substr(15), "_ab");
}

}  // namespace
}  // namespace pa
