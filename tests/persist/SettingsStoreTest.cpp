#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/persist/SettingsStore.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/pa-settings-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};


TEST(SettingsStoreTest, ValuesAndTypesSurviveReopening) {
  TempDir dir;
  {
    auto s = SettingsStore::openDirectory(dir.path.string());
    ASSERT_TRUE(s->persistent());
    EXPECT_FALSE(s->hasKey("fame"));
    EXPECT_EQ(s->getInt("fame"), 0);
    EXPECT_EQ(s->getInt("TimeMatch", 5), 5);
    EXPECT_EQ(s->getString("Local"), "");
    s->setInt("fame", 30);
    s->setInt("fame", s->getInt("fame") + 10);
    s->setString("Local", "Italy");
    s->setInt("ScoreVisit", -2);
  }
  auto s = SettingsStore::openDirectory(dir.path.string());
  EXPECT_EQ(s->getInt("fame"), 40);
  EXPECT_EQ(s->getString("Local"), "Italy");
  EXPECT_EQ(s->getInt("ScoreVisit", 9), -2);
  // A key of the other type reads as the default.
  EXPECT_EQ(s->getInt("Local", 7), 7);
  EXPECT_EQ(s->getString("fame", "none"), "none");
  EXPECT_TRUE(s->hasKey("Local"));
}

TEST(SettingsStoreTest, EveryValueReadAfterAKillWasCommitted) {
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto s = SettingsStore::openDirectory(dir.path.string(), [](const std::string&) {});
    for (std::int32_t i = 1;; ++i) {
      s->setInt("counter", i);
      s->setString("mirror", std::to_string(i));
      // Tell the parent only once both sets have returned.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
  }
  close(fds[1]);
  std::int32_t lastCommitted = 0;
  std::int32_t v = 0;
  while (lastCommitted < 60 && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastCommitted = v;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastCommitted = v;
  close(fds[0]);

  auto s = SettingsStore::openDirectory(dir.path.string());
  const std::int32_t counter = s->getInt("counter");
  // Everything reported was on disk; at most the one write in flight may also have landed.
  EXPECT_GE(counter, lastCommitted);
  EXPECT_LE(counter, lastCommitted + 1);
  const std::int32_t mirror = std::stoi(s->getString("mirror", "0"));
  EXPECT_TRUE(mirror == counter || mirror == counter - 1) << mirror << " vs " << counter;
}

TEST(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsApply) {
  TempDir dir;
  {
    std::ofstream f(dir.path / SettingsStore::kFileName, std::ios::binary);
    f << "this is not a settings file, just some bytes that a crash or a bad copy left behind";
    for (int i = 0; i < 500; ++i) f << static_cast<char>(i * 7);
  }
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  ASSERT_TRUE(s->persistent());
  EXPECT_FALSE(s->hasKey("fame"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("damaged"), std::string::npos);
  int asideFiles = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    asideFiles += e.path().filename().string().find(".damaged-") != std::string::npos;
  }
  EXPECT_EQ(asideFiles, 1);
  s->setInt("fame", 10);
  EXPECT_EQ(SettingsStore::openDirectory(dir.path.string())->getInt("fame"), 10);
}

TEST(SettingsStoreTest, UnwritableLocationIsReportedOnceAndValuesLiveOn) {
  // A folder below a regular file cannot be made, not even by root.
  TempDir dir;
  const fs::path blocker = dir.path / "file";
  std::ofstream(blocker) << "x";
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory((blocker / "sub").string(), [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(s->persistent());
  s->setInt("fame", 30);
  s->setInt("fame", 40);
  EXPECT_EQ(s->getInt("fame"), 40);
  EXPECT_EQ(messages.size(), 1u);
}

TEST(SettingsStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIs) {
  TempDir dir;
  fs::create_directories(dir.path / SettingsStore::kFileName);  // not a file at all
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(s->persistent());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].find("damaged"), std::string::npos) << messages[0];
  EXPECT_TRUE(fs::is_directory(dir.path / SettingsStore::kFileName));
  s->setInt("fame", 10);
  EXPECT_EQ(s->getInt("fame"), 10);
  EXPECT_FALSE(s->lastWriteSaved());
}

TEST(SettingsStoreTest, ObserverSeesEveryWrite) {
  auto s = SettingsStore::inMemory();
  std::vector<std::string> seen;
  s->setObserver([&](const std::string& k, const SettingsStore::Value& v) {
    seen.push_back(k + "=" + (std::holds_alternative<std::int32_t>(v) ? std::to_string(std::get<std::int32_t>(v)) : std::get<std::string>(v)));
  });
  s->setString("LevelOfDifficulty", "Medium");
  s->setInt("ScoreLocal", 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"LevelOfDifficulty=Medium", "ScoreLocal=0"}));
}

}  // namespace
}  // namespace pa
