// The REPLAYS screen through the executable: a saved match listed, watched inside the running
// game (held, sped up, on to the next goal) and left, with the player's own store untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> run(const std::string& args) {
  const std::string cmd = std::string(PA_BINARY) + " " + args + " 2>/dev/null";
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

double timeOf(const std::string& line) { return std::stod(line.substr(line.find(':') + 1)); }

TEST(ReplayWatchTest, TheScreenPlaysASavedMatchHeldFasterAndToTheNextGoalAndComesBack) {
  test::TempDir dir("pa-watch");
  const std::string data = " --data-dir " + (dir.path / "data").string();
  ASSERT_TRUE(run("--set TimeMatch=1" + data).empty());
  ASSERT_TRUE(run("--set AdsConsent=no" + data).empty());
  run("--headless --scene 2 --autoplay --seed 11 --seconds 80" + data);
  ASSERT_TRUE(fs::exists(dir.path / "data" / "replays"));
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

}  // namespace
}  // namespace pa
