// A whole bot match through the executable: the replay it leaves plays back to the same event
// log; cut, changed and foreign copies say what is wrong with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

struct GameRun {
  int code = -1;
  std::vector<std::string> lines;  // stdout
  std::string err;
};

GameRun runGame(const std::string& args, const fs::path& dir) {
  const fs::path err = dir / "stderr.txt";
  // The run's config folder is the test's own: a bindings file written anywhere shows there.
  const std::string cmd =
      "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + std::string(PA_BINARY) + " " + args + " 2>" + err.string();
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? pclose(p) : -1;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream s(out);
  for (std::string line; std::getline(s, line);) r.lines.push_back(line);
  std::ifstream e(err);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

bool isEvent(const std::string& line, const char* name) {
  return line.find(std::string("\"event\":\"") + name + "\"") != std::string::npos;
}

// The events of the first scene of the run (the match), without the playback's own report.
std::vector<std::string> matchEvents(const GameRun& r) {
  std::vector<std::string> out;
  int scenes = 0;
  for (const auto& l : r.lines) {
    if (isEvent(l, "scene") && ++scenes > 1) break;
    if (!isEvent(l, "replay")) out.push_back(l);
  }
  return out;
}

std::vector<std::string> tickHashes(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const auto& l : events) {
    if (isEvent(l, "tick_hash")) out.push_back(l);
  }
  return out;
}

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string replayEvent(const GameRun& r) {
  for (const auto& l : r.lines) {
    if (isEvent(l, "replay")) return l;
  }
  return {};
}

// One recorded match shared by every case: recording it is the costly part.
class ReplayRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("pa-replay");
    const std::string data = " --data-dir " + (dir_->path / "data").string();
    // With the newcomer's help chosen on a level that has it off: the replay carries the choice.
    ASSERT_EQ(runGame("--set TimeMatch=1" + data, dir_->path).code, 0);
    ASSERT_EQ(runGame("--set Help=on" + data, dir_->path).code, 0);
    original_ =
        new GameRun(runGame("--headless --scene 2 --autoplay --seed 10 --events --seconds 80" + data, dir_->path));
    ASSERT_EQ(original_->code, 0) << original_->err;
    for (const auto& e : fs::directory_iterator(dir_->path / "data" / "replays")) file_ = e.path();
  }
  static void TearDownTestSuite() {
    delete original_;
    delete dir_;
  }
  static GameRun play(const fs::path& file) {
    return runGame("--headless --events --replay " + file.string() + " --data-dir " + (dir_->path / "nothing").string(),
                   dir_->path);
  }

  static test::TempDir* dir_;
  static GameRun* original_;
  static fs::path file_;
};

test::TempDir* ReplayRunTest::dir_ = nullptr;
GameRun* ReplayRunTest::original_ = nullptr;
fs::path ReplayRunTest::file_;

TEST_F(ReplayRunTest, AWholeMatchPlaysBackToTheSameEventLog) {
  // Named by date, sides and the final score.
  ASSERT_FALSE(file_.empty());
  EXPECT_NE(file_.filename().string().find("_Home-Visiting_"), std::string::npos) << file_;
  const GameRun back = play(file_);
  EXPECT_EQ(back.code, 0) << back.err;
  EXPECT_NE(replayEvent(back).find("\"second\":\"ok\",\"result\":\"ok\""), std::string::npos) << replayEvent(back);
  const auto a = matchEvents(*original_), b = matchEvents(back);
  EXPECT_GT(tickHashes(a).size(), 60u);
  EXPECT_NE(std::find_if(b.begin(), b.end(), [](const std::string& l) { return isEvent(l, "help"); }), b.end());
  EXPECT_EQ(a, b);
  // The player's store was never opened: nothing of the playback is kept.
  EXPECT_FALSE(fs::exists(dir_->path / "nothing"));
}

// A match reached the way a person gets there (the title, a coin, one player, the countdown)
// plays back alike too: the replay starts with the match's own load, not the run's first frame.
TEST(ReplayThroughTheMenus, AMatchReachedFromTheTitlePlaysBackToItsEvents) {
  test::TempDir dir("pa-replay-menus");
  writeAll(
      dir.path / "start.txt",
      "0.2 down n\n0.3 up n\n0.5 axis Horizontal 1\n0.6 axis Horizontal 0\n2.5 down joystick button 4\n"
      "2.6 up joystick button 4\n3.0 down joystick button 10\n3.1 up joystick button 10\n"
      "14 down joystick button 4\n17 up joystick button 4\n17.5 down joystick button 10\n18 up joystick button 10\n");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  const GameRun run =
      runGame("--headless --events --seconds 24 --input-script " + (dir.path / "start.txt").string() + data, dir.path);
  ASSERT_EQ(run.code, 0) << run.err;
  fs::path file;
  for (const auto& e : fs::directory_iterator(dir.path / "data" / "replays")) file = e.path();
  ASSERT_FALSE(file.empty());
  // The original's events from the match's load on; the playback's, which start there.
  std::vector<std::string> match;
  bool in = false;
  for (const auto& l : run.lines) {
    in = in || (isEvent(l, "scene") && l.find("\"name\":\"Stadium1\"") != std::string::npos);
    if (in) match.push_back(l);
  }
  ASSERT_GT(match.size(), 20u);
  const GameRun back = runGame("--headless --events --replay " + file.string(), dir.path);
  EXPECT_EQ(back.code, 0) << back.err;  // the run ended mid-match: the file ends there
  std::vector<std::string> played;
  for (const auto& l : back.lines) {
    if (!isEvent(l, "replay")) played.push_back(l);
  }
  ASSERT_GT(played.size(), 20u);
  ASSERT_LE(played.size(), match.size());
  match.resize(played.size());
  EXPECT_EQ(played, match);
}

TEST_F(ReplayRunTest, ACutCopyPlaysToTheCutAndSaysSo) {
  const std::string text = readAll(file_);
  const std::size_t body = text.find("start\n") + 6;
  for (const double at : {0.13, 0.5, 0.91}) {
    const std::size_t cut = body + static_cast<std::size_t>(at * static_cast<double>(text.size() - body));
    const fs::path copy = dir_->path / "cut.replay";
    writeAll(copy, text.substr(0, cut));
    const GameRun back = play(copy);
    EXPECT_EQ(back.code, 1) << cut;
    EXPECT_NE(back.err.find("is cut short: played to second"), std::string::npos) << back.err;
    EXPECT_NE(replayEvent(back).find("\"result\":\"cut\""), std::string::npos) << replayEvent(back);
    // What it played is the match as it went, as far as the file goes.
    const auto a = matchEvents(*original_), b = matchEvents(back);
    ASSERT_LE(b.size(), a.size());
    EXPECT_GT(b.size(), 10u);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin())) << "cut at byte " << cut;
  }
}

TEST_F(ReplayRunTest, OneChangedInputReportsTheFirstSecondWhoseHashDiffers) {
  std::string text = readAll(file_);
  // A "forward" press some way into the match becomes a "back" press.
  const std::string from = " down joystick button 5\n";
  const std::size_t at = text.find(from, text.size() / 3);
  ASSERT_NE(at, std::string::npos);
  const std::size_t lineStart = text.rfind('\n', at) + 1;
  const long tick = std::stol(text.substr(lineStart, at - lineStart));
  text.replace(at, from.size(), " down joystick button 6\n");
  const fs::path copy = dir_->path / "changed.replay";
  writeAll(copy, text);
  const GameRun back = play(copy);
  EXPECT_EQ(back.code, 1);
  const auto a = tickHashes(matchEvents(*original_)), b = tickHashes(matchEvents(back));
  ASSERT_FALSE(b.empty());
  // Every second before the change matched; the last one played is the first that differs.
  ASSERT_LE(b.size(), a.size());
  EXPECT_TRUE(std::equal(b.begin(), b.end() - 1, a.begin()));
  EXPECT_NE(b.back(), a[b.size() - 1]);
  const long second = static_cast<long>(b.size());
  EXPECT_GE(second * 60, tick);
  EXPECT_NE(back.err.find("diverged at second " + std::to_string(second)), std::string::npos) << back.err;
  EXPECT_NE(replayEvent(back).find("\"second\":" + std::to_string(second) + ",\"result\":\"diverged\""),
            std::string::npos)
      << replayEvent(back);
}

TEST_F(ReplayRunTest, AFileThatCannotBePlayedIsRefusedInOneLine) {
  const std::string text = readAll(file_);
  auto swap = [&](const std::string& a, const std::string& b) {
    std::string t = text;
    t.replace(t.find(a), a.size(), b);
    return t;
  };
  const std::size_t seedAt = text.find("seed ");
  const std::string seedLine = text.substr(seedAt, text.find('\n', seedAt) - seedAt);
  struct Case {
    std::string content;
    std::string says;
  };
  const Case cases[] = {
      {swap("game-version " PA_VERSION, "game-version 0.0.1"), "was recorded by version '0.0.1'"},
      {swap("pitcharcade-replay 2", "pitcharcade-replay 3"), "is in replay format 3"},
      {"hello\n", "is no replay"},
      {text.substr(0, text.find("start\n")), "is cut short in its header"},
      {swap("seed ", "seed -"), "is damaged (line 3)"},
      {swap(seedLine, "seed 0000000000000000 0000000000000000 0000000000000000 0000000000000000"),
       "is damaged (line 3)"},
  };
  for (const auto& c : cases) {
    const fs::path copy = dir_->path / "bad.replay";
    writeAll(copy, c.content);
    const GameRun back = play(copy);
    EXPECT_EQ(back.code, 2) << c.says;
    EXPECT_NE(back.err.find(c.says), std::string::npos) << back.err;
    EXPECT_EQ(std::count(back.err.begin(), back.err.end(), '\n'), 1) << back.err;
    EXPECT_TRUE(back.lines.empty());
  }
}

// A replay is only ever a match: every header the recorder would not write is refused before
// anything runs, and nothing is written anywhere (no store, no bindings, no folder).
TEST_F(ReplayRunTest, AHeaderTheGameWouldNotRecordIsRefusedAndNothingIsWritten) {
  const std::string text = readAll(file_);
  const std::size_t endAt = text.rfind("end ");
  ASSERT_NE(endAt, std::string::npos);
  auto scene = [&](const std::string& line) {
    std::string t = text;
    t.replace(t.find("scene 2 Stadium1\n"), 17, line + "\n");
    return t;
  };
  struct Case {
    std::string content;
    std::string says;
  };
  const Case cases[] = {
      {scene("scene 13 Options"), "names scene 13 'Options', which the game never records"},
      {scene("scene 14 Online"), "names scene 14 'Online', which the game never records"},
      {scene("scene 0 MenuStart"), "names scene 0 'MenuStart', which the game never records"},
      {scene("scene 90 Sandbox"), "names scene 90 'Sandbox', which the game never records"},
      {scene("scene 3 Stadium1"), "names scene 3 'Stadium1', which is no scene of this game"},
      {scene("scene 13 Stadium1"), "names scene 13 'Stadium1', which is no scene of this game"},
      {scene("scene 2 Nowhere"), "names scene 2 'Nowhere', which is no scene of this game"},
      {text.substr(0, endAt) + "end 648001\n", "goes on longer than any match"},
      {text.substr(0, endAt) + "700000 down space\n", "goes on longer than any match"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const fs::path copy = dir_->path / "crafted.replay";
    writeAll(copy, c.content);
    const GameRun back = play(copy);
    EXPECT_EQ(back.code, 2);
    EXPECT_NE(back.err.find(c.says), std::string::npos) << back.err;
    EXPECT_EQ(std::count(back.err.begin(), back.err.end(), '\n'), 1) << back.err;
    EXPECT_TRUE(back.lines.empty());
    EXPECT_FALSE(fs::exists(dir_->path / "nothing"));
    EXPECT_FALSE(fs::exists(dir_->path / "config"));
  }
}

TEST_F(ReplayRunTest, AFileWithoutItsHashesPlaysUncheckedWithItsOwnExitCode) {
  std::string text = readAll(file_);
  for (std::size_t at; (at = text.find("\nhash ")) != std::string::npos;) {
    text.erase(at + 1, text.find('\n', at + 1) - at);
  }
  const fs::path copy = dir_->path / "nohash.replay";
  writeAll(copy, text);
  const GameRun back = play(copy);
  EXPECT_EQ(back.code, 3);
  EXPECT_NE(back.err.find("lacks state hashes its recorder writes: played to its end, unchecked"), std::string::npos)
      << back.err;
  EXPECT_NE(replayEvent(back).find("\"second\":\"ok\",\"result\":\"unchecked\""), std::string::npos)
      << replayEvent(back);
}

TEST_F(ReplayRunTest, ABareFileNameIsFoundInTheReplaysFolder) {
  const GameRun back = runGame(
      "--headless --replay " + file_.filename().string() + " --data-dir " + (dir_->path / "data").string(), dir_->path);
  EXPECT_EQ(back.code, 0) << back.err;
  const GameRun none =
      runGame("--headless --replay no-such.replay --data-dir " + (dir_->path / "data").string(), dir_->path);
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.err.find("'no-such.replay' cannot be read"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace pa
