// The REPLAYS screen through the executable: a saved match listed, watched inside the running
// game (held, sped up, on to the next goal) and left, with the player's own store untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/session/ReplayLibrary.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

// `config`: the run's config folder (a bindings file written anywhere shows there).
std::vector<std::string> run(const std::string& args, const fs::path& config = "/nonexistent") {
  const std::string cmd =
      "XDG_CONFIG_HOME=" + config.string() + " " + std::string(PA_BINARY) + " " + args + " 2>/dev/null";
  std::vector<std::string> lines;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  std::string out;
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  std::istringstream s(out);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

int count(const std::vector<std::string>& lines, const std::string& what) {
  int n = 0;
  for (const auto& l : lines) n += l.find(what) != std::string::npos;
  return n;
}

double timeOf(const std::string& line) {
  return std::stod(line.substr(line.find(':') + 1));
}

std::string replayResult(const std::vector<std::string>& lines) {
  for (const auto& l : lines) {
    if (l.find(R"("event":"replay")") != std::string::npos) return l;
  }
  return {};
}

// Records one bot match of a minute into `data` (with `settings` set first and `script`
// pressed alongside the bot), keeping only its replay; the path.
fs::path recordMatch(const test::TempDir& dir, const std::string& data, const std::vector<std::string>& settings,
                     const std::string& script, std::vector<std::string>* events = nullptr) {
  for (const auto& s : settings) EXPECT_TRUE(run("--set " + s + data).empty()) << s;
  std::string args = "--headless --scene 2 --autoplay --seed 11 --seconds 120" + data;
  if (!script.empty()) {
    std::ofstream(dir.path / "script.txt") << script;
    args += " --input-script " + (dir.path / "script.txt").string();
  }
  if (events) args += " --events";
  const auto lines = run(args);
  if (events) *events = lines;
  // Only the stadium's match stays (a win goes on to the next stadium, which records too).
  const auto listed = ReplayLibrary((dir.path / "data" / "replays").string()).list();
  if (listed.empty()) return {};
  const fs::path kept = listed.back().path;  // the oldest
  for (const auto& e : fs::directory_iterator(dir.path / "data" / "replays")) {
    if (e.path() != kept) fs::remove(e.path());
  }
  return kept;
}

const std::string kWatchFirst = "0.5 down r\n0.6 up r\n1.0 down e\n1.1 up e\n";

TEST(ReplayWatchTest, TheScreenPlaysASavedMatchHeldFasterAndToTheNextGoalAndComesBack) {
  test::TempDir dir("pa-watch");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  // The first stadium's whole match is the one saved replay (a win would record the next too).
  ASSERT_FALSE(recordMatch(dir, data, {"TimeMatch=1", "AdsConsent=no"}, "").empty());
  const std::string fameBefore = run("--get fame" + data).empty() ? "" : run("--get fame" + data)[0];
  // The title, R for the replays, shoot watches; 2 then held, on again; next goal; 4; back.
  std::ofstream(dir.path / "watch.txt") << "0.5 down r\n0.6 up r\n1.0 down e\n1.1 up e\n"
                                           "4.0 down 2\n4.1 up 2\n8.0 down p\n8.1 up p\n10.0 down p\n10.1 up p\n"
                                           "11.0 down n\n11.1 up n\n";
  const auto lines = run("--headless --events --seconds 40 --input-script " + (dir.path / "watch.txt").string() + data);
  EXPECT_EQ(count(lines, R"("event":"replay_watch")"), 1);
  // It plays to its end with every second alike, then the screen comes back.
  EXPECT_EQ(count(lines, R"("result":"ok")"), 1);
  int replaysScreens = 0;
  for (const auto& l : lines) replaysScreens += l.find(R"("name":"Replays")") != std::string::npos;
  EXPECT_EQ(replaysScreens, 2);
  // x2 then held 2 s, then on to the next goal at x16: the whole match (about 63 s of play)
  // is over well inside 40 s of watching.
  double ended = -1.0;
  for (const auto& l : lines) {
    if (l.find(R"("result":"ok")") != std::string::npos) ended = timeOf(l);
  }
  EXPECT_GT(ended, 50.0);  // the match's own clock: it was all played
  // Nothing of it reached the player's store.
  const auto fameAfter = run("--get fame" + data);
  EXPECT_EQ(fameAfter.empty() ? "" : fameAfter[0], fameBefore);
}

// NEXT GOAL runs on to each goal in turn: on a replay with two goals one press stops at the
// first, the next at the second, and a third runs on to the end.
TEST(ReplayWatchTest, NextGoalStopsAtEachGoalInTurn) {
  test::TempDir dir("pa-watch-goals");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  std::vector<std::string> recorded;
  // Seed 1: a one-minute match with two goals (at about 17 s and 37 s).
  ASSERT_TRUE(run("--set TimeMatch=1 --set AdsConsent=no" + data).empty());
  const auto made = run("--headless --scene 2 --autoplay --seed 1 --seconds 70 --events" + data);
  std::vector<double> goals;
  for (const auto& l : made) {
    if (l.find(R"("event":"goal")") != std::string::npos) goals.push_back(timeOf(l));
  }
  ASSERT_EQ(goals.size(), 2u) << "the test wants a recorded match with two goals: choose another seed";
  // The watch starts about a second in (engine seconds, which run on at the seek's speed): the
  // presses come before the first goal, after the first and after the second.
  const double in = 1.0;
  std::ofstream(dir.path / "watch.txt") << kWatchFirst << "2.0 down n\n2.1 up n\n"
                                        << in + goals[0] + 2.0 << " down n\n"
                                        << in + goals[0] + 2.1 << " up n\n"
                                        << in + goals[1] + 2.0 << " down n\n"
                                        << in + goals[1] + 2.1 << " up n\n";
  const auto lines = run("--headless --events --seconds 60 --input-script " + (dir.path / "watch.txt").string() + data);
  // What the watch did, in order: each seek that starts, each goal, each arrival.
  std::vector<std::string> seen;
  std::vector<double> markTicks;
  for (const auto& l : lines) {
    if (l.find(R"("what":"start")") != std::string::npos) seen.push_back("start");
    if (l.find(R"("event":"goal")") != std::string::npos) seen.push_back("goal");
    if (l.find(R"("what":"mark")") != std::string::npos) {
      seen.push_back("mark");
      markTicks.push_back(std::stod(l.substr(l.find(R"("tick":)") + 7)));
    }
  }
  const std::vector<std::string> expected{"start", "goal", "mark", "start", "goal", "mark", "start"};
  EXPECT_EQ(seen, expected);
  // Each stop is the goal's own tick (within one picture of the seek's ticks).
  ASSERT_EQ(markTicks.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_GE(markTicks[i], goals[i] * 60.0) << i;
    EXPECT_LE(markTicks[i], goals[i] * 60.0 + 17.0) << i;
  }
  EXPECT_NE(replayResult(lines).find(R"("result":"ok")"), std::string::npos) << replayResult(lines);
}

// A match that ended behind an advert: the match stands still while the card shows, and the
// watch (which shows no card) plays it as recorded, from the screen and on its own.
TEST(ReplayWatchTest, AMatchThatEndedBehindAnAdvertWatchesTrue) {
  test::TempDir dir("pa-watch-ad");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  std::vector<std::string> recorded;
  const fs::path file = recordMatch(dir, data, {"TimeMatch=1", "AdsConsent=yes"}, "", &recorded);
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(count(recorded, R"("event":"ad","kind":"interstitial","result":"shown")"), 1) << "the advert came up";
  std::ofstream(dir.path / "watch.txt") << kWatchFirst;
  const auto lines = run("--headless --events --seconds 90 --input-script " + (dir.path / "watch.txt").string() + data);
  EXPECT_NE(replayResult(lines).find(R"("result":"ok")"), std::string::npos) << replayResult(lines);
  // The finished match stands still behind the card, so the file holds no tick of it to run past.
  EXPECT_EQ(count(lines, R"("event":"replay_skip")"), 0);
  // Played on its own, it says the same.
  const auto alone = run("--headless --events --replay " + file.string());
  EXPECT_NE(replayResult(alone).find(R"("result":"ok")"), std::string::npos) << replayResult(alone);
}

// Half a minute behind the pause's question is run past: the whole match is watched in less
// time than it was played.
TEST(ReplayWatchTest, TheTimeAMatchStoodPausedIsRunPast) {
  test::TempDir dir("pa-watch-pause");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  const fs::path file =
      recordMatch(dir, data, {"TimeMatch=1", "AdsConsent=no"}, "5 down escape\n5.1 up escape\n35 down n\n35.1 up n\n");
  ASSERT_FALSE(file.empty());
  std::ofstream(dir.path / "watch.txt") << kWatchFirst;
  // About 101 s were recorded; 75 s of watching see it all.
  const auto lines = run("--headless --events --seconds 75 --input-script " + (dir.path / "watch.txt").string() + data);
  EXPECT_NE(replayResult(lines).find(R"("result":"ok")"), std::string::npos) << replayResult(lines);
  EXPECT_EQ(count(lines, R"("event":"replay_skip","tick":301)"), 1);
}

// B and F jump five seconds back and on, as the strip says; leaving notes the second in the
// player's store, WATCH goes on from there next time (even after a restart), and a replay
// watched to its end starts from the beginning the time after.
TEST(ReplayWatchTest, BackAndOnJumpAndTheListGoesOnFromWhereItWasLeft) {
  test::TempDir dir("pa-watch-resume");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  ASSERT_FALSE(recordMatch(dir, data, {"TimeMatch=1", "AdsConsent=no"}, "").empty());
  auto seeks = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.find(R"("event":"replay_seek")") != std::string::npos) out.push_back(l.substr(l.find("\"what\"")));
    }
    return out;
  };
  // The watch begins about a second in: at 6 s it is at tick 301, at 8 s (after F) at 12 s, and
  // at 12 s (after B) at 11 s.
  std::ofstream(dir.path / "left.txt") << kWatchFirst << "6.0 down f\n6.1 up f\n8.0 down b\n8.1 up b\n"
                                       << "12.0 down escape\n12.1 up escape\n";
  const auto left = run("--headless --events --seconds 14 --input-script " + (dir.path / "left.txt").string() + data);
  EXPECT_EQ(count(left, R"("event":"replay_watch","file")"), 1);
  EXPECT_EQ(count(left, R"("from":0})"), 1) << "the first watch is from the start";
  const std::vector<std::string> jumped{R"("what":"on","from":5,"to":10,"tick":601})",
                                        R"("what":"back","from":12,"to":7,"tick":421})"};
  EXPECT_EQ(seeks(left), jumped);
  const auto noted = run("--get ReplayResume" + data);
  ASSERT_EQ(noted.size(), 1u);
  EXPECT_NE(noted[0].find(":11"), std::string::npos) << noted[0];
  // Watched again: from 0:11, and at x4 to its end.
  std::ofstream(dir.path / "again.txt") << kWatchFirst << "3.0 down 4\n3.1 up 4\n";
  const auto again = run("--headless --events --seconds 30 --input-script " + (dir.path / "again.txt").string() + data);
  EXPECT_EQ(count(again, R"("from":11})"), 1);
  const std::vector<std::string> resumed{R"("what":"on","from":0,"to":11,"tick":660})"};
  EXPECT_EQ(seeks(again), resumed);
  EXPECT_EQ(count(again, R"("result":"ok")"), 1);
  const auto forgotten = run("--get ReplayResume" + data);
  EXPECT_TRUE(forgotten.empty() || forgotten[0].empty()) << forgotten[0];
}

// The screen lists a crafted file that names another scene as one it cannot play, and WATCH
// refuses it: no scene of it is loaded and nothing is written.
TEST(ReplayWatchTest, TheScreenRefusesAFileThatIsNoMatch) {
  test::TempDir dir("pa-watch-crafted");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  ASSERT_TRUE(run("--set AdsConsent=no" + data).empty());
  fs::create_directories(dir.path / "data" / "replays");
  std::ofstream(dir.path / "data" / "replays" / "20990101-000000_Home-Visiting.replay")
      << "pitcharcade-replay 2\ngame-version " PA_VERSION
         "\nseed 0000000000000001 0000000000000002 0000000000000003 0000000000000004\nscene 13 Options\n"
         "start\n60 down joystick button 10\n61 up joystick button 10\nend 600\n";
  std::ofstream(dir.path / "watch.txt") << kWatchFirst;
  const fs::path config = dir.path / "config";
  const auto lines =
      run("--headless --events --seconds 5 --input-script " + (dir.path / "watch.txt").string() + data, config);
  EXPECT_EQ(count(lines, R"("event":"replay_watch")"), 0);
  EXPECT_EQ(count(lines, R"("name":"Options")"), 0);
  EXPECT_EQ(count(lines, R"("name":"Replays")"), 1);
  EXPECT_FALSE(fs::exists(config));
}

}  // namespace
}  // namespace pa
