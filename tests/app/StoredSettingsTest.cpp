#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <string>
#include <variant>

#include "TempDir.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/persist/SettingsStore.h"
#include "scenes/GameSettings.h"

namespace pa {
namespace {

using Value = SettingsStore::Value;

struct StoredCase {
  const char* key;
  Value stored;
  Value after;  // what the game reads once the store is checked
};

void put(SettingsStore& s, const char* key, const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    s.setInt(key, *i);
  } else {
    s.setString(key, std::get<std::string>(v));
  }
}

// Every key the game knows, with values a hand-edited or damaged store may hold: the ends of
// each range stay, anything past them, of the other type or no choice falls back.
TEST(StoredSettingsTest, EveryKnownKeyIsHeldToItsRangeWithOneLogLineForEachValueReplaced) {
  const StoredCase cases[] = {
      {"TimeMatch", 2147483647, 5},
      {"TimeMatch", 0, 5},
      {"TimeMatch", std::string("3"), 5},  // text where a number belongs reads as the default anyway
      {"TimeMatch", 60, 60},
      {"TimeMatch", 1, 1},
      {"fame", std::numeric_limits<std::int32_t>::min(), 0},
      {"fame", -1, 0},
      {"fame", 2147483647, 2147483647},
      {"LevelOfDifficulty", std::string("Insane"), std::string("Medium")},
      {"LevelOfDifficulty", std::string("hard"), std::string("Medium")},
      {"LevelOfDifficulty", 2, std::string("Medium")},
      {"LevelOfDifficulty", std::string("Hard"), std::string("Hard")},
      {"Language", std::string("Klingon"), std::string("English")},
      {"Language", std::string("Polish"), std::string("Polish")},
      {"MusicVolume", 11, 10},
      {"EffectsVolume", -1, 10},
      {"EffectsVolume", 0, 0},
      {"Cabinet", std::string("yes"), std::string("off")},
      {"WindowWidth", 100000, 1280},
      {"WindowHeight", 719, 719},
      {"PadSides", std::string(""), std::string("normal")},
      {"AdsConsent", std::string("maybe"), std::string("ask")},
  };
  for (const StoredCase& c : cases) {
    auto store = SettingsStore::inMemory();
    put(*store, c.key, c.stored);
    put(*store, "SomethingElse", std::string("kept"));  // keys the game does not know stay as they are
    Log log;
    log.setEcho(false);
    const bool bad = c.stored != c.after;
    EXPECT_EQ(validateStoredSettings(*store, gameSettingKeys(), log), bad ? 1 : 0) << c.key;
    EXPECT_EQ(store->values().at(c.key), c.after) << c.key;
    EXPECT_EQ(store->getString("SomethingElse"), "kept");
    ASSERT_EQ(log.lines().size(), bad ? 1u : 0u) << c.key;
    if (bad) {
      EXPECT_NE(log.lines().front().find(c.key), std::string::npos) << log.lines().front();
    }
  }
}

// The same check runs when the game starts, before anything reads the store, and the value it
// falls back to is written, so the next start has nothing to say.
TEST(StoredSettingsTest, TheGameStartsWithTheDefaultsForBadStoredValuesAndKeepsThem) {
  test::TempDir dir("pa-stored");
  {
    auto store = SettingsStore::openDirectory(dir.path.string());
    store->setInt("TimeMatch", 2147483647);
    store->setInt("fame", std::numeric_limits<std::int32_t>::min());
    store->setString("LevelOfDifficulty", "Hard");
  }
  {
    // A row of a type the game never writes, as another program may leave it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / SettingsStore::kFileName).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES ('MusicVolume', 2.5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto run = [&](const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(PA_BINARY) + " --data-dir " + dir.path.string() + " " + args + " 2>&1").c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
  };
  const std::string started = run("--headless --frames 2 --scene 0");
  EXPECT_NE(started.find("settings: TimeMatch = 2147483647"), std::string::npos) << started;
  EXPECT_NE(started.find("settings: fame = -2147483648"), std::string::npos) << started;
  EXPECT_EQ(started.find("LevelOfDifficulty"), std::string::npos) << started;
  EXPECT_NE(started.find("skipped 1 unreadable row ('MusicVolume')"), std::string::npos) << started;
  EXPECT_NE(started.find("settings: MusicVolume is unreadable"), std::string::npos) << started;
  EXPECT_EQ(run("--get MusicVolume"), "10\n");
  EXPECT_EQ(run("--get TimeMatch"), "5\n");
  EXPECT_EQ(run("--get fame"), "0\n");
  EXPECT_EQ(run("--get LevelOfDifficulty"), "Hard\n");
  EXPECT_EQ(run("--headless --frames 2 --scene 0").find("settings:"), std::string::npos);
}

}  // namespace
}  // namespace pa
