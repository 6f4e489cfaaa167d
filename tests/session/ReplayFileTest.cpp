/*
 * Checks replay files from text to folder: the reader and writer of their lines, the library that
 * names, lists and thins them, and the recorder that writes them during play. The parser tests
 * feed it a fixed header plus a small body and look at two kinds of outcome: a refused file gives
 * no replay and an error, while a damaged or cut body gives a replay with a problem and a last
 * tick that can be played. The library and recorder tests work on real files in a temporary folder
 * of their own. Ticks run sixty to the second, and hash s belongs to tick s * 60 + 1; many
 * expected values follow from that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/core/Engine.h"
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

// Reads as game version 1.0, the one kHeader names, and accepts just the input names the recorder
// may write. On a refusal the result is empty and `error` says why.
std::optional<replay::Replay> parse(const std::string& text, std::string& error) {
  return replay::parseReplay(text, "1.0", isReplayInputName, error);
}

// Round trip: the writer's functions build the text, the parser reads it, and the fields are
// compared with what went in.
TEST(ReplayFileTest, WrittenLinesReadBackAsWritten) {
  replay::Header h;
  h.gameVersion = "1.0";
  // Values at the edges of 64 bits: the largest one does not fit a signed number, and the last has
  // a leading zero digit that the fixed width of sixteen hex digits must keep.
  h.seed = {18446744073709551615ull, 0, 7, 0x0123456789abcdefull};
  h.sceneIndex = 92;
  h.sceneName = "TwoPlayerMatch";
  h.settings = {{"Local", replay::Setting::Kind::Text, "EEUU", 0},
                {"fame", replay::Setting::Kind::Number, "", -7},
                {"Ads", replay::Setting::Kind::Absent, "", 0}};
  h.held = {"left shift"};
  // Raw value, then smoothed. 0.3333333f reads back equal only if enough digits are written.
  h.axes = {{"Vertical", -0.1f, 0.3333333f}, {"Horizontal", 1.0f, -1.0f}};
  using K = replay::Change::Kind;
  // Lines must go in tick order. Hash 1 stands between the changes of tick 1 and tick 61, which is
  // where a recorder puts it, and several changes may share a tick, as at 1 and 62.
  std::string text =
      replay::headerText(h) + replay::changeLine({1, K::Tap, "joystick button 12", 0.0f}) +
      replay::changeLine({1, K::Axis, "Horizontal", 0.1f}) + replay::hashLine({1, 0xfedcba9876543210ull}) +
      replay::changeLine({61, K::Retap, "space", 0.0f}) + replay::changeLine({62, K::Block, "", 0.0f}) +
      replay::changeLine({62, K::Axis, "Vertical", -1.0f}) + replay::changeLine({63, K::Axis, "Vertical", 1.0f}) +
      replay::changeLine({64, K::Unblock, "", 0.0f}) + replay::endLine(70);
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
  // The written header has to carry the current format, because block lines are damage in a file
  // of format 1.
  EXPECT_EQ(r->header.formatVersion, replay::kFormatVersion);
  EXPECT_EQ(r->header.axes[0].smooth, 0.3333333f);  // bit for bit
  // An axis held all the way, either way, is no damage.
  ASSERT_EQ(r->header.axes.size(), 2u);
  EXPECT_EQ(r->header.axes[1].raw, 1.0f);
  EXPECT_EQ(r->header.axes[1].smooth, -1.0f);
  ASSERT_EQ(r->changes.size(), 7u);
  EXPECT_EQ(r->changes[0].kind, K::Tap);
  EXPECT_EQ(r->changes[1].value, 0.1f);
  EXPECT_EQ(r->changes[2].name, "space");
  EXPECT_EQ(r->changes[3].kind, K::Block);
  EXPECT_EQ(r->changes[4].value, -1.0f);
  EXPECT_EQ(r->changes[5].value, 1.0f);
  EXPECT_EQ(r->changes[6].kind, K::Unblock);
  EXPECT_EQ(r->changes[6].tick, 64);
  ASSERT_EQ(r->hashes.size(), 1u);
  EXPECT_EQ(r->hashes[0].value, 0xfedcba9876543210ull);
  // With an end line the whole file is good, so the last playable tick is the end tick itself.
  EXPECT_EQ(r->endTick, 70);
  EXPECT_EQ(r->lastTick, 70);
}

TEST(ReplayFileTest, ABadBodyLineStopsTheReadingThereKeepingWhatCameBefore) {
  struct Case {
    const char* line;
    const char* why;
  };
  // Each line is wrong after "10 down space" and "hash 1", so the ticks and hashes that are "too
  // early" are measured against tick 10 and second 1. 1.00000012 reads as the next float above 1,
  // so those rows catch a bound that is loose by a single step.
  const Case cases[] = {
      {"5 down joystick button 5\n", "a tick before the last one"},
      {"11 down joystick button 13\n", "no such button"},
      {"11 down rm -rf\n", "no input name"},
      {"11 axis nan Horizontal\n", "not finite"},
      {"11 axis 1.5 Horizontal\n", "out of range"},
      {"11 axis 1.00000012 Horizontal\n", "just past the top"},
      {"11 axis -1.00000012 Horizontal\n", "just past the bottom"},
      {"11 hold joystick button 5\n", "unknown verb"},
      {"hash 1 12345\n", "a short hash"},
      {"hash 0 0123456789abcdef\n", "a second before the last hash"},
      {"hash 1 0123456789abcdef\n", "two hashes for one second"},
      {"11 block\n", "a block in a file of format 1, which has none"},
      {"end 5\n", "an end before the last tick"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::string text = kHeader + "10 down space\nhash 1 0123456789abcdef\n" + c.line + "70 up space\nend 80\n";
    const auto r = parse(text, error);
    ASSERT_TRUE(r) << c.why << ": " << error;
    EXPECT_EQ(r->problem, "is damaged at line 14") << c.why;
    EXPECT_EQ(r->changes.size(), 1u) << c.why;
    // Hash 1 is written at tick 61, so reading it proves ticks up to 60 are whole, although the
    // last change was at tick 10.
    EXPECT_EQ(r->lastTick, 60) << c.why;
    // The good lines behind the bad one are not read: "end 80" leaves no end tick, and "70 up
    // space" adds no change.
    EXPECT_FALSE(r->endTick) << c.why;
  }
  std::string error;
  // An overlong line is damage of the body like any other, so the replay is still returned, with
  // the problem at the first body line.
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
  // The whole change at tick 20 stays in the list though play stops at 19, so whoever plays the
  // changes must also heed lastTick.
  EXPECT_EQ(r->changes.size(), 2u);
  EXPECT_EQ(r->lastTick, 19);
  // A cut right after a hash line keeps every tick up to it.
  const auto h = parse(kHeader + "10 down space\nhash 1 0123456789abcdef\n3", error);
  ASSERT_TRUE(h);
  // The torn "3" is dropped. Hash 1 comes with tick 61, so 60 is the last tick known to be whole,
  // not 9, the one before the last change.
  EXPECT_EQ(h->lastTick, 60);
  // A cut after the first tick's change plays nothing.
  const auto first = parse(kHeader + "1 down space\n", error);
  ASSERT_TRUE(first);
  // Here the last line is whole, but without an end line more changes of tick 1 may be lost, which
  // leaves 1 - 1 = 0.
  EXPECT_EQ(first->lastTick, 0);
}

// The header's first line names the format; every other header line has a cap (lines, bytes,
// name length, how many of a kind): at the cap it reads, one past it the file is refused.
TEST(ReplayFileTest, TheHeaderReadsUpToEachCapAndIsRefusedPastIt) {
  const std::string base =
      "game-version 1.0\nseed 000000000000002a 0000000000000000 0000000000000001 ffffffffffffffff\n"
      "scene 2 Stadium1\n";
  // Numbers the lines from 0 so that each has a name of its own; `held` below repeats a single
  // name instead, and its cap counts lines all the same.
  auto lines = [](const std::string& first, int n, const std::string& rest) {
    std::string t;
    for (int i = 0; i < n; ++i) t += first + std::to_string(i) + rest + "\n";
    return t;
  };
  auto held = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += "held joystick button 5\n";
    return t;
  };
  // "state k " takes 8 bytes, so 504 letters make a line of exactly 512 bytes, not counting the
  // line break. One more letter puts it past the cap.
  const std::string longValue(512 - std::string("state k ").size(), 'v');
  const std::string name64(64, 'n');
  struct Case {
    std::string first;  // the format line
    std::string header;
    std::string error;  // empty: it reads
  };
  const std::string damaged5 = "is damaged (line 5)";
  const Case cases[] = {
      {"pitcharcade-replay 2", "", ""},
      {"pitcharcade-replay 3", "", "is in replay format 3; this game plays formats 1 to 2"},
      {"pitcharcade-replay 0", "", "is in replay format 0; this game plays formats 1 to 2"},
      {"pitcharcade-replay x", "", "is damaged (line 1)"},
      {"pitch-replay 1", "", "is no replay"},
      {"pitcharcade-replay 1", lines("setting k", 64, " absent"), ""},
      {"pitcharcade-replay 1", lines("setting k", 65, " absent"), "is damaged (line 69)"},
      {"pitcharcade-replay 1", lines("state k", 64, " 1"), ""},
      {"pitcharcade-replay 1", lines("state k", 65, " 1"), "is damaged (line 69)"},
      {"pitcharcade-replay 1", held(128), ""},
      {"pitcharcade-replay 1", held(129), "is damaged (line 133)"},
      {"pitcharcade-replay 1", lines("axis-start 0 0 joystick button ", 128, ""), ""},
      {"pitcharcade-replay 1", lines("axis-start 0 0 joystick button ", 129, ""), "is damaged (line 133)"},
      {"pitcharcade-replay 1", "state k " + longValue + "\n", ""},
      {"pitcharcade-replay 1", "state k " + longValue + "v\n", damaged5},
      {"pitcharcade-replay 1", "held " + name64 + "\n", ""},
      {"pitcharcade-replay 1", "held " + name64 + "n\n", damaged5},
      // A second scene line stands in for the first.
      {"pitcharcade-replay 1", "scene 100000 " + name64 + "\n", ""},
      {"pitcharcade-replay 1", "scene 2 " + name64 + "n\n", damaged5},
      {"pitcharcade-replay 1", "scene 100001 Stadium1\n", damaged5},
      {"pitcharcade-replay 1", "scene -1 Stadium1\n", ""},
      {"pitcharcade-replay 1", "scene -2 Stadium1\n", damaged5},
      // "start" on the last header line there may be, and one line later.
      {"pitcharcade-replay 1", lines("setting k", 64, " absent") + lines("state k", 64, " 1") + held(123), ""},
      {"pitcharcade-replay 1", lines("setting k", 64, " absent") + lines("state k", 64, " 1") + held(124),
       "is damaged (no start of play in its header)"},
  };
  // Any name up to the reader's own cap stands for an input here, as in the fuzz target.
  const replay::NameCheck anyName = [](std::string_view) { return true; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " with " + std::to_string(c.header.size()) + " bytes of header lines");
    std::string error;
    const auto r = replay::parseReplay(c.first + "\n" + base + c.header + "start\nend 1\n", "1.0", anyName, error);
    EXPECT_EQ(r.has_value(), c.error.empty()) << error;
    // Compared for the rows that read as well: success must leave the error empty.
    EXPECT_EQ(error, c.error);
  }
}

// Damage in the header refuses the file, unlike the same bad axis value in the body, which just
// ends the reading there.
TEST(ReplayFileTest, AnAxisAtTheStartReadsBothEndsAndNothingPast) {
  struct Case {
    const char* values;  // raw, smoothed
    bool read;
  };
  const Case cases[] = {
      {"1 1", true},
      {"-1 -1", true},
      {"1 -1", true},
      {"1.00000012 0", false},
      {"-1.00000012 0", false},
      {"0 1.00000012", false},
      {"0 -1.00000012", false},
      {"nan 0", false},
      {"0 inf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    std::string error;
    std::string text = kHeader;
    // 19 is the length of the text searched for, so the axis name behind it stays. If kHeader's
    // values change, the search fails and replace throws.
    text.replace(text.find("axis-start 0.5 0.25"), 19, std::string("axis-start ") + c.values);
    const auto r = parse(text + "end 1\n", error);
    EXPECT_EQ(r.has_value(), c.read) << error;
    if (!c.read) {
      EXPECT_EQ(error, "is damaged (line 10)");
    }
  }
}

// Too long is no damage to be cut off at: parsing gives nothing at all, even where good lines came
// before, as in "10 down space" followed by an end one tick too far.
TEST(ReplayFileTest, AFileGoingOnPastTheLongestMatchIsRefusedWhole) {
  const std::string last = std::to_string(replay::kMaxTick);
  const std::string past = std::to_string(replay::kMaxTick + 1);
  // Hash lines count seconds, so the cap in ticks is divided by 60 to give the last second a hash
  // may name.
  const std::string lastSecond = std::to_string(replay::kMaxTick / 60);
  const std::string pastSecond = std::to_string(replay::kMaxTick / 60 + 1);
  struct Case {
    std::string body;
    bool refused;
  };
  // The rows that read finish with an end line, since they must come out without a problem. The
  // rows of many digits check that a number too big to hold is still called too long, and does not
  // wrap round to a small tick.
  const Case cases[] = {
      {last + " down space\nend " + last + "\n", false},
      {"10 down space\nend " + last + "\n", false},
      {"hash " + lastSecond + " 0123456789abcdef\nend " + last + "\n", false},
      {past + " down space\nend " + past + "\n", true},
      {"10 down space\nend " + past + "\n", true},
      {"hash " + pastSecond + " 0123456789abcdef\n", true},
      {"99999999999 down space\n", true},
      {"999999999999999999 down space\n", true},   // eighteen digits
      {"9999999999999999999 down space\n", true},  // nineteen: past a 64-bit number
      {"99999999999999999999999 down space\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::string error;
    const auto r = parse(kHeader + c.body, error);
    EXPECT_EQ(!r, c.refused);
    if (c.refused) {
      EXPECT_EQ(error, "goes on longer than any match");
    } else if (r) {
      EXPECT_TRUE(r->problem.empty()) << r->problem;
    }
  }
}

TEST(ReplayFileTest, AFileWithoutTheHashesItsRecorderWritesIsIncomplete) {
  // Hash s is written at tick s * 60 + 1: a match left at tick 120 has hash 1 only.
  struct Case {
    const char* body;
    bool complete;
  };
  // An end at 60 needs no hash, as hash 1 is due at tick 61; an end at 121 = 2 * 60 + 1 needs
  // hashes 1 and 2. The cut file with a change at 100 plays to 99 and needs hash 1 alone, while
  // the one cut at 130 plays to 129 and lacks both.
  const Case cases[] = {
      {"10 down space\nend 60\n", true},
      {"10 down space\nend 61\n", false},
      {"hash 1 0123456789abcdef\nend 120\n", true},
      {"hash 1 0123456789abcdef\nend 121\n", false},
      {"hash 1 0123456789abcdef\nhash 2 0123456789abcdef\nend 121\n", true},
      {"hash 2 0123456789abcdef\nend 121\n", false},        // a gap
      {"hash 1 0123456789abcdef\n100 down space\n", true},  // cut: as far as it goes
      {"130 down space\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    std::string error;
    const auto r = parse(kHeader + c.body, error);
    // The parser takes these files, even the one whose hashes start at 2, as it asks for rising
    // seconds and not for unbroken ones. Finding the gap is left to hashesComplete.
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(replay::hashesComplete(*r), c.complete);
  }
}

TEST(ReplayFileTest, TheListReadsAHeaderWithoutTheRestOfTheFile) {
  test::TempDir dir("pa-replay-header");
  const fs::path file = dir.path / "long.replay";
  std::ofstream(file) << kHeader << "10 down space\n";
  // Past the largest replay (a sparse file: nothing is written to the disk for it).
  fs::resize_file(file, replay::kMaxFileBytes + 1);
  std::string error;
  // The full load turns the oversized file down; the header load below must succeed on the very
  // same file, so it may neither apply that limit nor look past "start".
  EXPECT_FALSE(replay::loadReplay(file.string(), "1.0", isReplayInputName, error));
  const auto h = replay::loadReplayHeader(file.string(), "1.0", isReplayInputName, error);
  ASSERT_TRUE(h) << error;
  EXPECT_EQ(h->sceneName, "Stadium1");
  EXPECT_EQ(h->settings.size(), 3u);
  // A header it cannot read is still refused.
  std::ofstream(file, std::ios::trunc) << kHeader.substr(0, 60);
  // Sixty bytes end inside the seed line, after its first number. The error must say cut short,
  // not damaged.
  EXPECT_FALSE(replay::loadReplayHeader(file.string(), "1.0", isReplayInputName, error));
  EXPECT_EQ(error, "is cut short in its header");
}

TEST(ReplayLibraryTest, TheNewestFiftyStayAndAMarkedOneIsNeverRemoved) {
  test::TempDir dir("pa-replays");
  // Six digits padded with zeros keep the names in order of age: a higher number is a later time.
  auto name = [](int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "20260101-%06d_France-Italy.replay", i);
    return std::string(buf);
  };
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the next step looks at the folder.
  for (int i = 0; i < 55; ++i) std::ofstream(dir.path / name(i)) << "x";
  std::ofstream(dir.path / "notes.txt") << "not a replay";
  // The two oldest are marked to keep; the oldest unmarked one is the file being written.
  ASSERT_NE(ReplayLibrary::setKept((dir.path / name(0)).string(), true), "");
  // setKept renames the file and returns its new path, with ".keep" before ".replay". The old path
  // no longer holds afterwards.
  const std::string kept1 = ReplayLibrary::setKept((dir.path / name(1)).string(), true);
  ASSERT_EQ(kept1, (dir.path / "20260101-000001_France-Italy.keep.replay").string());
  ReplayLibrary library(dir.path.string());
  // Of 55 files two are marked, which leaves 53 and so three to remove. File 2 is the oldest of
  // them but is the one passed in as being written, so 3, 4 and 5 go instead.
  library.rotate((dir.path / name(2)).string());
  // Fifty unmarked stay beside the two marked ones, which count for none of them.
  const auto left = library.list();
  ASSERT_EQ(left.size(), ReplayLibrary::kKept + 2);
  EXPECT_TRUE(fs::exists(dir.path / "20260101-000000_France-Italy.keep.replay"));
  EXPECT_TRUE(fs::exists(kept1));
  EXPECT_TRUE(fs::exists(dir.path / name(2)));
  for (int i = 3; i <= 5; ++i) EXPECT_FALSE(fs::exists(dir.path / name(i))) << i;
  EXPECT_TRUE(fs::exists(dir.path / name(6)));
  EXPECT_TRUE(fs::exists(dir.path / "notes.txt"));
  EXPECT_EQ(left.front().name, name(54));  // newest first
  // The oldest in the list is file 0, one of the two marked.
  EXPECT_TRUE(left.back().kept);
  // The mark comes off again.
  EXPECT_EQ(ReplayLibrary::setKept(kept1, false), (dir.path / name(1)).string());
}

// If marked files counted towards the fifty, they would fill it alone and the earlier match would
// be removed to make room.
TEST(ReplayLibraryTest, FiftyMarkedOnesLeaveTheNextMatchesAlone) {
  test::TempDir dir("pa-replays");
  for (int i = 0; i < 50; ++i) {
    // Starting at 10 keeps two digits for all fifty, 10 to 59, so the time part has its six
    // digits.
    std::ofstream(dir.path / ("20260101-0000" + std::to_string(10 + i) + "_A-B.keep.replay")) << "x";
  }
  const fs::path before = dir.path / "20260102-000000_A-B_1-0.replay";
  const fs::path now = dir.path / "20260102-000100_A-B.replay";
  std::ofstream(before) << "x";
  std::ofstream(now) << "x";
  ReplayLibrary(dir.path.string()).rotate(now.string());
  EXPECT_TRUE(fs::exists(before));
  // 50 marked and 2 unmarked.
  EXPECT_EQ(ReplayLibrary(dir.path.string()).list().size(), 52u);
}

// Sorting by plain text would be wrong here: "-10" comes before "-2", and "_1-0" after both. The
// counter has to be compared as a number, apart from score and mark.
TEST(ReplayLibraryTest, ASecondMatchOfTheSameSecondIsTheNewer) {
  test::TempDir dir("pa-replays");
  // Oldest to newest: the plain stem, then -2 (scored), -3 (marked), -10; a later second.
  const std::vector<std::string> names = {"20260101-000000_A-B_1-0.replay", "20260101-000000_A-B-2_0-0.replay",
                                          "20260101-000000_A-B-3.keep.replay", "20260101-000000_A-B-10.replay",
                                          "20260101-000001_A-B.replay"};
  for (const auto& n : names) std::ofstream(dir.path / n) << "x";
  const auto listed = ReplayLibrary(dir.path.string()).list();
  ASSERT_EQ(listed.size(), names.size());
  // The names run oldest first and the list newest first, so they are compared from opposite ends.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(listed[names.size() - 1 - i].name, names[i]) << i;
  // The sides and the score hold hyphens of their own, so "A-B_1-0" must give 1 and not 0. Where
  // no digits follow the last hyphen of the stem the counter is 1, as for a first match.
  EXPECT_EQ(ReplayLibrary::sameSecondCounter("20260101-000000_A-B-2_0-0.replay"), 2);
  EXPECT_EQ(ReplayLibrary::sameSecondCounter("20260101-000000_A-B_1-0.replay"), 1);
  EXPECT_EQ(ReplayLibrary::sameSecondCounter("20260101-000000_A-B-x.replay"), 1);
  EXPECT_EQ(ReplayLibrary::sameSecondCounter("20260101-000000_A-B-.replay"), 1);
  EXPECT_EQ(ReplayLibrary::sameSecondCounter("20260101-000000_A-B-12_3-1.keep.replay"), 12);
}

// The recorder, in an engine of its own, writing into a folder where a match of the same
// second has already ended and taken the plain scored name.
TEST(ReplayRecorderTest, AFinishedMatchAlwaysTakesAScoredNameOfItsOwn) {
  test::TempDir dir("pa-replays");
  Engine engine(1, SettingsStore::inMemory());
  ReplayHooks hooks;
  hooks.records = [](int, const std::string&) { return true; };
  hooks.sides = [](Engine&) { return std::string("A-B"); };
  hooks.result = [](Engine&) { return std::string("1-0"); };
  // Both seconds the recording may start in: the scored name of each is taken already, and a
  // marked unscored file holds its plain stem too.
  const std::time_t t = std::time(nullptr);
  // The clock may step on between reading it here and the recorder's start, so the names of both
  // seconds are taken.
  for (const std::time_t when : {t, t + 1}) {
    std::ofstream(dir.path / (ReplayLibrary::stem(when, "A-B") + "_1-0.replay")) << "x";
    std::ofstream(dir.path / (ReplayLibrary::stem(when, "A-B") + "-2.keep.replay")) << "x";
  }
  ReplayRecorder recorder(engine, hooks, dir.path.string(), "1.0");
  recorder.sceneBuilding(2, "Stadium1");
  ASSERT_TRUE(recorder.recording());
  const std::string stem = fs::path(recorder.path()).stem().string();
  // The scored file takes the plain stem and the marked one takes "-2", so the first stem free in
  // every form is "-3".
  EXPECT_EQ(stem.substr(stem.size() - 2), "-3") << "a stem of its own from the start";
  recorder.finish();
  EXPECT_EQ(fs::path(recorder.path()).filename().string(), stem + "_1-0.replay");
  EXPECT_TRUE(fs::exists(recorder.path()));
  EXPECT_FALSE(fs::exists(dir.path / (stem + ".replay")));
  // Taken meanwhile (another game on the folder): a further stem, never the unscored name.
  std::ofstream(dir.path / (stem + "_1-0.keep.replay")) << "x";
  ReplayRecorder again(engine, hooks, dir.path.string(), "1.0");
  again.sceneBuilding(2, "Stadium1");
  const std::string second = fs::path(again.path()).filename().string();
  // Takes the scored name while the recording still runs under its unscored one, so finish()
  // cannot simply add the score and must move to another stem.
  std::ofstream(dir.path / (fs::path(second).stem().string() + "_1-0.replay")) << "taken";
  again.finish();
  const std::string finished = fs::path(again.path()).filename().string();
  EXPECT_NE(finished, second);
  EXPECT_EQ(finished.substr(finished.size() - 11), "_1-0.replay") << finished;
  // The recording was renamed, not copied: nothing is left under the unscored name.
  EXPECT_FALSE(fs::exists(dir.path / second));
}

// Where the game reads no input the file says so, once where it begins and once where it ends,
// also when the scene starts that way.
TEST(ReplayRecorderTest, TheTicksWhereTheGameReadNothingAreWrittenWhereTheyBeginAndEnd) {
  for (const bool startsBlocked : {false, true}) {
    SCOPED_TRACE(startsBlocked ? "starts blocked" : "starts free");
    test::TempDir dir("pa-replays");
    Engine engine(1, SettingsStore::inMemory());
    engine.scenes().add(2, "Pitch", [](Scene&) {});
    ReplayHooks hooks;
    hooks.records = [](int, const std::string&) { return true; };
    auto recorder = std::make_shared<ReplayRecorder>(engine, hooks, dir.path.string(), "1.0");
    engine.addSystem(recorder);
    // Set before the scene loads, so that the recording starts in this state.
    engine.input().setBlocked(startsBlocked);
    engine.loadSceneNow("Pitch");
    auto ticks = [&](int n) {
      for (int i = 0; i < n; ++i) engine.tick(1.0f / 60.0f);
    };
    ticks(5);
    engine.input().setBlocked(true);
    ticks(4);
    engine.input().setBlocked(false);
    ticks(3);
    // Finishing comes before the load, as it completes the file that is read back.
    recorder->finish();
    std::string error;
    const auto r = replay::loadReplay(recorder->path(), "1.0", isReplayInputName, error);
    ASSERT_TRUE(r) << error;
    std::vector<std::pair<std::int64_t, replay::Change::Kind>> got;
    for (const auto& c : r->changes) got.emplace_back(c.tick, c.kind);
    using K = replay::Change::Kind;
    // Five ticks pass, so the block set next first holds at tick 6; four blocked ticks, 6 to 9,
    // put the unblock at 10. When the scene starts blocked the line is at tick 1, and blocking
    // again before tick 6 changes nothing, so no second line is written.
    std::vector<std::pair<std::int64_t, replay::Change::Kind>> want = {{6, K::Block}, {10, K::Unblock}};
    if (startsBlocked) want = {{1, K::Block}, {10, K::Unblock}};
    EXPECT_EQ(got, want);
  }
}

TEST(ReplayLibraryTest, FileNamesKeepOnlySafeCharacters) {
  // Dots, slashes, the space and the line break are dropped while the hyphen stays, so no path
  // separator gets into a file name.
  EXPECT_EQ(ReplayLibrary::clean("../Fr ance/-It\naly"), "France-Italy");
  const std::string stem = ReplayLibrary::stem(0, "a/b");
  // Fifteen characters of date and time, as in "20260101-000000", then "_ab". The digits for time
  // 0 are not compared, just their length.
  EXPECT_EQ(stem.size(), 15u + 3u);
  EXPECT_EQ(stem.substr(15), "_ab");
}

}  // namespace
}  // namespace pa
