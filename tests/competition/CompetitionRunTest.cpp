// Whole competitions played headless by the real executable, and killed part way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "RunGame.h"
#include "TempDir.h"
#include "competition/CompetitionStore.h"
#include "frontend/FixtureReplays.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayLibrary.h"

extern char** environ;

namespace pa {
namespace {

using test::GameRun;
using test::runGame;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The shortest match (about 50 s of play): a cup has draws, so shoot-outs, and it all stays lean.
void shortMatches(const std::string& dir) {
  ASSERT_EQ(runGame("--data-dir " + dir + " --set TimeMatch=1").code, 0);
}

std::optional<Competition> stored(const std::string& dir, std::string* damaged = nullptr) {
  auto store = SettingsStore::openDirectory(dir);
  CompetitionLoad load = loadCompetition(*store);
  if (damaged) *damaged = load.damaged;
  return load.competition;
}

TEST(CompetitionRunTest, AWholeCupWithShootOutsAndAWholeLeaguePlayHeadless) {
  struct Case {
    const char* kind;
    int seed;
    int fixtures;
  };
  for (const Case& k : {Case{"cup", 5, 7}, Case{"league", 9, 28}}) {
    test::TempDir dir("pa-competition-run");
    const std::string d = dir.path.string();
    shortMatches(d);
    // A full folder of the player's own matches, and a full shelf of an earlier competition's.
    const std::filesystem::path own = dir.path / "replays";
    const std::filesystem::path shelf = own / kFixtureReplaysFolder;
    std::filesystem::create_directories(shelf);
    std::vector<std::filesystem::path> mine;
    for (int i = 0; i < static_cast<int>(ReplayLibrary::kKept); ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "20260101-%06d_France-Italy_1-0.replay", i);
      mine.push_back(own / name);
      std::ofstream(mine.back()) << "x";
      std::ofstream(shelf / name) << "x";
    }
    const GameRun run = runGame(std::string("--competition ") + k.kind + " --seed " + std::to_string(k.seed) +
                                " --autoplay --events --data-dir " + d);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(count(run.out, "\"event\":\"fixture\""), k.fixtures) << run.out;
    const auto c = stored(d);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->finished());
    // What was printed is what was stored.
    EXPECT_NE(run.out.find(describeCompetition(*c)), std::string::npos) << run.out;
    if (std::string(k.kind) == "cup") {
      EXPECT_LT(count(run.out, "\"penalties\":\"\""), k.fixtures) << "no shoot-out in this cup";
      for (const Fixture& f : c->fixtures) EXPECT_EQ(f.penalties, f.homeGoals == f.visitGoals);
    } else {
      EXPECT_NE(run.out.find("Pts"), std::string::npos);
    }
    // The player's own matches are all still there, and nothing of the competition joined them.
    for (const auto& p : mine) EXPECT_TRUE(std::filesystem::exists(p)) << p;
    int ownFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(own)) ownFiles += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(ownFiles, static_cast<int>(mine.size()));
    // Every fixture was recorded onto the shelf, which keeps its own number, newest first; one of
    // them plays back hash for hash.
    std::vector<std::filesystem::path> replays;
    for (const auto& e : std::filesystem::directory_iterator(shelf)) replays.push_back(e.path());
    EXPECT_EQ(replays.size(), kFixtureReplaysKept);
    std::vector<std::string> recorded;
    for (std::size_t at = run.out.find("\"replay\":\""); at != std::string::npos;
         at = run.out.find("\"replay\":\"", at + 1)) {
      const std::size_t from = at + 10;
      recorded.push_back(run.out.substr(from, run.out.find('"', from) - from));
    }
    ASSERT_EQ(static_cast<int>(recorded.size()), k.fixtures);
    for (const auto& r : recorded) {
      EXPECT_EQ(std::filesystem::path(r).parent_path(), shelf) << r;
      EXPECT_TRUE(std::filesystem::exists(r)) << r;
    }
    const GameRun back = runGame("--replay " + recorded.back() + " --headless");
    EXPECT_EQ(back.code, 0) << back.out;
  }
}

// Starts the game, lets it run `ms` milliseconds and kills it outright.
void runAndKill(const std::vector<std::string>& args, int ms) {
  std::vector<char*> argv;
  std::string bin = PA_BINARY;
  argv.push_back(bin.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, bin.c_str(), &io, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&io);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(CompetitionRunTest, KillingTheGameAtAnyMomentLeavesItBeforeOrAfterAMatchAndItGoesOnAlike) {
  test::TempDir whole("pa-competition-whole");
  const std::string w = whole.path.string();
  shortMatches(w);
  const std::string run = "--competition cup --seed 5 --autoplay --data-dir ";
  auto timed = [](const std::string& args) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(runGame(args).code, 0);
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
  };
  const int span = timed(run + w);
  const auto reference = stored(w);
  ASSERT_TRUE(reference && reference->finished());
  // What a run costs before its first match: one with nothing left to play.
  const int start = timed(run + w);

  std::mt19937 dice(38);
  bool partial = false;
  for (int kill = 0; kill < 3; ++kill) {
    test::TempDir dir("pa-competition-killed");
    const std::string d = dir.path.string();
    shortMatches(d);
    runAndKill({"--competition", "cup", "--seed", "5", "--autoplay", "--data-dir", d},
               std::uniform_int_distribution<int>(start, std::max(start, span))(dice));
    std::string damaged;
    const auto c = stored(d, &damaged);
    EXPECT_EQ(damaged, "");
    if (c) {
      // Each fixture is played as it was in the whole run, or drawn as it was and not played
      // yet: never a part of one.
      ASSERT_LE(c->fixtures.size(), reference->fixtures.size());
      std::size_t played = 0;
      for (std::size_t i = 0; i < c->fixtures.size(); ++i) {
        const Fixture& f = c->fixtures[i];
        const Fixture& r = reference->fixtures[i];
        EXPECT_EQ(std::tuple(f.round, f.home, f.visit, f.stadium), std::tuple(r.round, r.home, r.visit, r.stadium))
            << i;
        if (!f.played) continue;
        ++played;
        EXPECT_EQ(f, r) << "fixture " << i;
      }
      partial = partial || (played > 0 && played < reference->fixtures.size());
    }
    // Started again, it goes on from there to the same end.
    ASSERT_EQ(runGame(run + d).code, 0);
    const auto finished = stored(d);
    ASSERT_TRUE(finished);
    EXPECT_EQ(*finished, *reference);
  }
  EXPECT_TRUE(partial) << "no kill came between two matches (span " << span << " ms, start " << start << " ms)";
}

}  // namespace
}  // namespace pa
