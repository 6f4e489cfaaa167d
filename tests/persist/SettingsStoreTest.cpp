/*
 * Drives SettingsStore mostly against real SQLite files in temporary folders and checks what a
 * later open of the same folder reads. A test writes through one store, then closes it or opens
 * another beside it, so the answer comes from the file and not from the first store's memory. A
 * raw sqlite3 connection plants unusual tables or holds the write lock, and forked processes
 * supply a sudden kill and real contention. The callback given to openDirectory collects messages,
 * whose number matters as much as their text: one trouble is told once, however many writes it
 * affects.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/persist/SettingsStore.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

// Lets a test write `TempDir dir;`. It is declared ahead of the stores in a test, so at the end of
// the scope they are destroyed, and their files closed, before it.
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("pa-settings") {}
};

TEST(SettingsStoreTest, ValuesAndTypesSurviveReopening) {
  TempDir dir;
  {
    // The inner scope destroys this store before the next open, so the values checked below have
    // been through the file.
    auto s = SettingsStore::openDirectory(dir.path.string());
    ASSERT_TRUE(s->persistent());
    EXPECT_FALSE(s->hasKey("fame"));
    // A missing key reads as 0 or an empty string unless the caller names a fallback, as TimeMatch
    // does with 5.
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
  // The mismatch works the same the other way: fame holds the number 40, so asking for text gives
  // the fallback, while hasKey is true whatever the type.
  EXPECT_EQ(s->getString("fame", "none"), "none");
  EXPECT_TRUE(s->hasKey("Local"));
}

// The child writes an endless count and reports each number through a pipe after both of its sets
// have returned. The parent kills it somewhere past 60 and compares the last number reported with
// what the file holds.
TEST(SettingsStoreTest, EveryValueReadAfterAKillWasCommitted) {
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With its own read end closed, the child's write fails once the parent is gone, so the
    // endless loop cannot outlive the test.
    close(fds[0]);
    auto s = SettingsStore::openDirectory(dir.path.string(), [](const std::string&) {});
    for (std::int32_t i = 1;; ++i) {
      s->setInt("counter", i);
      s->setString("mirror", std::to_string(i));
      // Tell the parent only once both sets have returned.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
  }
  // The parent must drop its copy of the write end, or the draining read after the kill would
  // never meet end of file and would block for good.
  close(fds[1]);
  std::int32_t lastCommitted = 0;
  std::int32_t v = 0;
  while (lastCommitted < 60 && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastCommitted = v;
  // SIGKILL cannot be caught: no destructor runs and nothing is flushed on close, so a value found
  // later was committed by the set itself.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so the pipe can reach its end and the child's locks on
  // the file are released before it is opened again.
  waitpid(child, &status, 0);
  while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastCommitted = v;
  close(fds[0]);

  auto s = SettingsStore::openDirectory(dir.path.string());
  const std::int32_t counter = s->getInt("counter");
  // Everything reported was on disk; at most the one write in flight may also have landed.
  EXPECT_GE(counter, lastCommitted);
  // If 60 was the last number reported, the child may have been killed while working on 61, so the
  // file may hold 60 or 61. It cannot hold 62, because 61 is reported before 62 is begun.
  EXPECT_LE(counter, lastCommitted + 1);
  // The two keys are separate commits, counter first. A kill between them leaves counter at 61 and
  // mirror at 60, never mirror ahead. The fallback "0" keeps stoi from throwing if the key is
  // missing.
  const std::int32_t mirror = std::stoi(s->getString("mirror", "0"));
  EXPECT_TRUE(mirror == counter || mirror == counter - 1) << mirror << " vs " << counter;
}

TEST(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsApply) {
  TempDir dir;
  {
    std::ofstream f(dir.path / SettingsStore::kFileName, std::ios::binary);
    // The text stands where SQLite expects its own header, so the file cannot be read as a
    // database at all.
    f << "this is not a settings file, just some bytes that a crash or a bad copy left behind";
    for (int i = 0; i < 500; ++i) f << static_cast<char>(i * 7);
  }
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  // The store is persistent in the same run: a new file takes the place of the one moved aside,
  // and the write further down lands in it.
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
  // The first store is still open here, so the 10 is read from what setInt had already committed,
  // not from something written on close.
  EXPECT_EQ(SettingsStore::openDirectory(dir.path.string())->getInt("fame"), 10);
}

TEST(SettingsStoreTest, UnwritableLocationIsReportedOnceAndValuesLiveOn) {
  // A folder below a regular file cannot be made, not even by root.
  TempDir dir;
  const fs::path blocker = dir.path / "file";
  // The temporary stream closes at the end of the statement, so the blocking file exists before
  // the store tries to make a folder below it.
  std::ofstream(blocker) << "x";
  std::vector<std::string> messages;
  auto s =
      SettingsStore::openDirectory((blocker / "sub").string(), [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(s->persistent());
  s->setInt("fame", 30);
  s->setInt("fame", 40);
  EXPECT_EQ(s->getInt("fame"), 40);
  // The open made the one message; the two sets that followed stayed in memory without adding any.
  EXPECT_EQ(messages.size(), 1u);
}

TEST(SettingsStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIs) {
  TempDir dir;
  fs::create_directories(dir.path / SettingsStore::kFileName);  // not a file at all
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(s->persistent());
  ASSERT_EQ(messages.size(), 1u);
  // The word "damaged" belongs to files that are moved aside. Here nothing is moved, so the
  // message must not claim it.
  EXPECT_EQ(messages[0].find("damaged"), std::string::npos) << messages[0];
  EXPECT_TRUE(fs::is_directory(dir.path / SettingsStore::kFileName));
  s->setInt("fame", 10);
  EXPECT_EQ(s->getInt("fame"), 10);
  // A set can succeed for this run and still not be saved: the value reads back as 10 from memory
  // while lastWriteSaved stays false.
  EXPECT_FALSE(s->lastWriteSaved());
}

TEST(SettingsStoreTest, ObserverSeesEveryWrite) {
  auto s = SettingsStore::inMemory();
  std::vector<std::string> seen;
  s->setObserver([&](const std::string& k, const SettingsStore::Value& v) {
    seen.push_back(k + "=" +
                   (std::holds_alternative<std::int32_t>(v) ? std::to_string(std::get<std::int32_t>(v))
                                                            : std::get<std::string>(v)));
  });
  s->setString("LevelOfDifficulty", "Medium");
  s->setInt("ScoreLocal", 0);
  // The writes arrive in call order. Setting ScoreLocal to 0 is reported too, although a key never
  // set would also read as 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"LevelOfDifficulty=Medium", "ScoreLocal=0"}));
}

// Runs SQL on the store's file through a connection of its own, as another program would.
struct OtherProgram {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file when there is none, which lets a test plant a table of its own
  // before the store first opens the folder.
  explicit OtherProgram(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
  ~OtherProgram() { sqlite3_close(db); }
  // A failed ASSERT returns from this method and not from the test that called it, so the
  // statements after it still run.
  void run(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << ": " << sql;
  }
};

TEST(SettingsStoreTest, OddRowsAreReportedAndSkipped) {
  TempDir dir;
  {
    OtherProgram other(dir.path / SettingsStore::kFileName);
    // SQLite accepts NULL in a primary key that is neither INTEGER nor declared NOT NULL, and a
    // column without a type keeps each value as it was given. Both are needed to plant the rows
    // below.
    other.run("CREATE TABLE settings (key TEXT PRIMARY KEY, value)");
    other.run(
        "INSERT INTO settings VALUES (NULL, 'x'), (X'00ff', 1), ('nullValue', NULL), ('blob', X'0102'), "
        "('real', 2.5), ('above', 2147483648), ('below', -2147483649), "
        "('fame', 2147483647), ('ScoreVisit', -2147483648), ('Local', 'Italy')");
  }
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  ASSERT_TRUE(s->persistent());
  // Ten rows go in. Two have no text key (NULL and a blob), five have a value that is neither text
  // nor a 32-bit whole number, and three read. 'above' and 'below' each lie one past a limit,
  // while fame and ScoreVisit sit exactly on the limits and are kept.
  ASSERT_EQ(messages.size(), 1u);
  // One line, naming each key whose row it skips.
  EXPECT_NE(messages[0].find("skipped 7 unreadable rows ('nullValue', 'blob', 'real', 'above', 'below'; "
                             "2 without a text key)"),
            std::string::npos)
      << messages[0];
  // The list holds text keys alone; the two rows without one appear in the message as a number.
  EXPECT_EQ(s->unreadableKeys(), (std::vector<std::string>{"nullValue", "blob", "real", "above", "below"}));
  EXPECT_EQ(s->values().size(), 3u);
  EXPECT_EQ(s->getInt("fame"), 2147483647);
  // Written as a difference because 2147483648 does not fit an int, so the minus sign would be
  // applied to a wider type.
  EXPECT_EQ(s->getInt("ScoreVisit"), -2147483647 - 1);
  EXPECT_EQ(s->getString("Local"), "Italy");
  for (const char* skipped : {"nullValue", "blob", "real", "above", "below"})
    EXPECT_FALSE(s->hasKey(skipped)) << skipped;
  // The store stays usable, and the odd rows stay in the file for whoever wrote them.
  s->setInt("above", 1);
  // The write of 'above' goes through although that key's row was among those skipped at the open.
  EXPECT_TRUE(s->lastWriteSaved());
}

// Reads the whole file unchanged, white space included, since the iterator works on the raw
// buffer. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stores that open and read, but where no write of the game's would ever land: each is moved
// aside byte for byte, what reads is kept, and fame is saved again from then on.
TEST(SettingsStoreTest, AFileFullOfUnreadableRowsNamesTheFirstEightInOneLine) {
  TempDir dir;
  {
    OtherProgram other(dir.path / SettingsStore::kFileName);
    other.run("CREATE TABLE settings (key TEXT PRIMARY KEY, value)");
    other.run(
        "INSERT INTO settings VALUES ('r1', 0.5), ('r2', 0.5), ('r3', 0.5), ('r4', 0.5), ('r5', 0.5), "
        "('r6', 0.5), ('r7', 0.5), ('r8', 0.5), ('r9', 0.5), ('r10', 0.5), (X'01', 'a blob for a key')");
  }
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  ASSERT_EQ(messages.size(), 1u);
  // Of the eleven rows ten have a text key: eight are named, two are counted as more, and the blob
  // key is counted apart.
  EXPECT_NE(messages[0].find("skipped 11 unreadable rows ('r1', 'r2', 'r3', 'r4', 'r5', 'r6', 'r7', 'r8' and 2 more; "
                             "1 without a text key)"),
            std::string::npos)
      << messages[0];
  // The limit of eight holds for the message, not for the list, which keeps all ten names.
  EXPECT_EQ(s->unreadableKeys().size(), 10u);
}

TEST(SettingsStoreTest, AStoreNoWriteReachesIsMovedAsideAsItWasKeepingWhatReads) {
  struct Shape {
    const char* name;
    std::vector<const char*> sql;
    bool keepsFame;  // its fame row reads as a setting
  };
  // Each shape can be read, yet refuses or misplaces a write: without a primary key nothing keeps
  // a key to one row, an INTEGER PRIMARY KEY takes no text, a view takes no rows by itself, and
  // the trigger aborts updates. The second shape holds the key 7 and no fame, so nothing is kept
  // from it.
  const Shape shapes[] = {
      {"no primary key",
       {"CREATE TABLE settings (key TEXT, value)", "INSERT INTO settings VALUES ('fame', 120)"},
       true},
      {"a key of another type",
       {"CREATE TABLE settings (key INTEGER PRIMARY KEY, value)", "INSERT INTO settings VALUES (7, 120)"},
       false},
      {"a view",
       {"CREATE TABLE kept (key TEXT PRIMARY KEY, value)", "INSERT INTO kept VALUES ('fame', 120)",
        "CREATE VIEW settings AS SELECT key, value FROM kept"},
       true},
      {"a trigger that aborts",
       {"CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
        "INSERT INTO settings VALUES ('fame', 120)",
        "CREATE TRIGGER no BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read only'); END"},
       true},
      // Passes quick_check: the key's copy in the primary-key index no longer matches its row.
      {"an index that no longer matches its table",
       {"CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
        "INSERT INTO settings VALUES ('fame', 120), ('Local', 'Italy')"},
       true},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TempDir dir;
    const fs::path file = dir.path / SettingsStore::kFileName;
    {
      OtherProgram other(file);
      for (const char* sql : shape.sql) other.run(sql);
    }
    // The shape is picked by the word "index" in its name, so a new or renamed shape with that
    // word would have its bytes changed too.
    if (std::string(shape.name).find("index") != std::string::npos) {
      std::string bytes = bytesOf(file);
      const std::size_t page = 4096, indexPage = 3;  // the table's root is page 2, its index's page 3
      // Page 3 covers bytes 8192 to 12287, so the search starts past the table's own copy of the
      // key on page 2. If the text were not found, npos would fail the check below as well.
      const std::size_t at = bytes.find("fame", (indexPage - 1) * page);
      ASSERT_LT(at, indexPage * page);
      // Turns "fame" into "famf" in the index alone. The length is the same and the entry still
      // sorts after "Local", so the page itself stays well formed and only the match with the
      // table is lost.
      bytes[at + 3] = 'f';
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Taken after the change and before the store opens, so it is the exact content the file moved
    // aside must have.
    const std::string original = bytesOf(file);
    std::vector<std::string> messages;
    auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(s->persistent());
    ASSERT_FALSE(messages.empty());
    // The number of messages is left open here; the last one must tell of the damage.
    EXPECT_NE(messages.back().find("was damaged"), std::string::npos) << messages.back();
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      const std::string name = e.path().filename().string();
      // Files that SQLite keeps beside a database may carry the same mark in their names, so they
      // are left out and the count is of databases alone.
      if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        aside.push_back(e.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(bytesOf(aside[0]) == original) << "the copy moved aside is the file as it was";
    // The fallback -1 tells a lost fame from one that was kept as 0.
    EXPECT_EQ(s->getInt("fame", -1), shape.keepsFame ? 120 : -1);
    // 120 + 30 gives 150 where fame was kept, and 0 + 30 gives 30 where it was not.
    s->setInt("fame", s->getInt("fame", 0) + 30);
    EXPECT_TRUE(s->lastWriteSaved());
    // Closes the store first, so the check below reads what the new file holds by itself.
    s.reset();
    EXPECT_EQ(SettingsStore::openDirectory(dir.path.string())->getInt("fame"), shape.keepsFame ? 150 : 30);
  }
}

TEST(SettingsStoreTest, SumsSaturateAtTheLimits) {
  auto s = SettingsStore::inMemory();
  struct Case {
    std::int32_t start, delta, expected;
  };
  // 2147483637 + 30 would pass the upper limit and stops at it, and the lowest value less 30 stays
  // where it is. The last case shows that zero is no limit: 5 - 10 is -5.
  const Case cases[] = {
      {0, 30, 30},
      {2147483647 - 10, 30, 2147483647},
      {2147483647, 10, 2147483647},
      {-2147483647 - 1, -30, -2147483647 - 1},
      {5, -10, -5},
  };
  for (const Case& c : cases) {
    s->setInt("fame", c.start);
    EXPECT_EQ(s->addInt("fame", c.delta), c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(s->getInt("fame"), c.expected);
  }
  EXPECT_EQ(s->addInt("never", 10, 5), 15);  // the fallback is the starting value
}

TEST(SettingsStoreTest, AdditionsFromTwoGamesOnOneFolderAreAllCounted) {
  TempDir dir;
  const std::string folder = dir.path.string();
  // This store is a temporary and closes at the end of the statement, so the 100 is in the file
  // before the two games open it.
  SettingsStore::openDirectory(folder)->setInt("fame", 100);
  {
    // Both read 100 at start; each win adds to what the file holds by then.
    auto one = SettingsStore::openDirectory(folder);
    auto two = SettingsStore::openDirectory(folder);
    EXPECT_EQ(one->addInt("fame", 30), 130);
    // This store last read 100, so adding to its own copy would give 130 and lose the other game's
    // win. 160 shows that the sum is made from the row.
    EXPECT_EQ(two->addInt("fame", 30), 160);
    EXPECT_EQ(one->addInt("fame", 10), 170);
    EXPECT_EQ(one->getInt("fame"), 170);
    // An addition made while another program holds the file is made from the row once it is
    // free, on top of what that program wrote meanwhile.
    std::vector<std::string> messages;
    auto three = SettingsStore::openDirectory(folder, [&](const std::string& m) { messages.push_back(m); });
    {
      OtherProgram other(dir.path / SettingsStore::kFileName);
      // BEGIN IMMEDIATE takes the write lock at once and not at the first change, so the store's
      // additions below find the file locked.
      other.run("BEGIN IMMEDIATE");
      // The row goes from 170 to 175, but until the COMMIT no other connection sees it, which is
      // why the next sums start from 170.
      other.run("UPDATE settings SET value = value + 5 WHERE key = 'fame'");
      EXPECT_EQ(three->addInt("fame", 20), 190);  // what this game can know for now
      EXPECT_EQ(three->addInt("fame", 20), 210);
      EXPECT_TRUE(three->hasPending());
      other.run("COMMIT");
    }
    EXPECT_TRUE(three->flushPending());
    // The waiting additions are kept as amounts: 175 + 20 + 20 is 215. Writing the 210 this game
    // had shown would have wiped out the other program's 5.
    EXPECT_EQ(three->getInt("fame"), 215);
    // A value set outright is the row's, and what follows adds to it.
    two->setInt("fame", 1000);
    EXPECT_EQ(one->addInt("fame", 1), 1001);
    // A key with no row yet starts from the fallback, and the sum reaches the file.
    EXPECT_EQ(one->addInt("wins", 1, 4), 5);
    EXPECT_TRUE(one->lastWriteSaved());
  }
  EXPECT_EQ(SettingsStore::openDirectory(folder)->getInt("fame"), 1001);
  EXPECT_EQ(SettingsStore::openDirectory(folder)->getInt("wins"), 5);

  // Two processes adding at once, each from its own copy read at start.
  constexpr int kEach = 60;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    // The stores above were closed with their scope. SQLite connections must not be carried across
    // a fork, so each child opens its own.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto s = SettingsStore::openDirectory(folder, [](const std::string&) {});
      for (int i = 0; i < kEach; ++i) s->addInt("fame", 1);
      // _exit runs no destructors, so without this reset the additions still waiting would be lost
      // and the total would fall short.
      s.reset();  // what waited for the other's lock is written on close
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 1001 + 2 * 60 is 1121; an addition made from a stale copy would show as a smaller total.
  EXPECT_EQ(SettingsStore::openDirectory(folder)->getInt("fame"), 1001 + 2 * kEach);
}

TEST(SettingsStoreTest, ValuesSetTogetherReachTheFileTogetherOrNotAtAll) {
  TempDir dir;
  {
    auto s = SettingsStore::openDirectory(dir.path.string());
    s->setValues({{"fame", 40}, {"Local", std::string("Spain")}});
    EXPECT_TRUE(s->lastWriteSaved());
    EXPECT_EQ(s->getString("Local"), "Spain");
    // A file that refuses the second refuses the first with it.
    OtherProgram other(dir.path / SettingsStore::kFileName);
    // The trigger refuses the key Visit and no other, so fame alone could have been written. That
    // it stays 40 in the file shows that it was undone along with Visit.
    other.run(
        "CREATE TRIGGER no BEFORE INSERT ON settings WHEN NEW.key = 'Visit' BEGIN SELECT RAISE(ABORT, 'no'); END");
  }
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  s->setValues({{"fame", 90}, {"Visit", std::string("Italy")}});
  EXPECT_FALSE(s->lastWriteSaved());
  // Memory and file now differ on purpose: this store says 90 while a fresh one reads 40.
  EXPECT_EQ(s->getInt("fame"), 90);  // this run goes on with them
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("cannot save"), std::string::npos) << messages[0];
  auto again = SettingsStore::openDirectory(dir.path.string());
  EXPECT_EQ(again->getInt("fame"), 40);
  EXPECT_FALSE(again->hasKey("Visit"));
}

TEST(SettingsStoreTest, ALockedFileKeepsValuesInMemoryAndSavesThemWhenFree) {
  TempDir dir;
  std::vector<std::string> messages;
  auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
  // This first write also makes sure that the table is there for the other program's INSERT.
  s->setInt("fame", 10);
  ASSERT_TRUE(s->lastWriteSaved());
  {
    OtherProgram other(dir.path / SettingsStore::kFileName);
    other.run("BEGIN IMMEDIATE");
    // A row of the other program's own, to show later that the waiting values are added to the
    // file and do not replace what was written meanwhile.
    other.run("INSERT INTO settings VALUES ('theirs', 1)");
    s->setInt("fame", 40);
    s->setString("Local", "Spain");
    EXPECT_FALSE(s->lastWriteSaved());
    EXPECT_TRUE(s->hasPending());
    EXPECT_EQ(s->getInt("fame"), 40);
    // Trying while the lock is held fails, keeps the values waiting and adds no second message.
    EXPECT_FALSE(s->flushPending());
    ASSERT_EQ(messages.size(), 1u);  // reported once, not once per write
    EXPECT_NE(messages[0].find("locked"), std::string::npos) << messages[0];
    other.run("COMMIT");
  }
  EXPECT_TRUE(s->flushPending());
  EXPECT_FALSE(s->hasPending());
  // The second message marks the end of the trouble, so one locked spell gives two in all, however
  // many writes fell in it.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find("free again"), std::string::npos) << messages[1];
  auto again = SettingsStore::openDirectory(dir.path.string());
  EXPECT_EQ(again->getInt("fame"), 40);
  EXPECT_EQ(again->getString("Local"), "Spain");
  EXPECT_EQ(again->getInt("theirs"), 1);
}

TEST(SettingsStoreTest, ValuesKeptWhileLockedAreSavedOnClose) {
  TempDir dir;
  {
    auto s = SettingsStore::openDirectory(dir.path.string(), [](const std::string&) {});
    OtherProgram other(dir.path / SettingsStore::kFileName);
    other.run("BEGIN IMMEDIATE");
    s->setInt("fame", 70);
    EXPECT_TRUE(s->hasPending());
    // The lock is released before the scope ends. Nothing calls flushPending, so it is the store's
    // destructor that writes the 70.
    other.run("COMMIT");
  }
  EXPECT_EQ(SettingsStore::openDirectory(dir.path.string())->getInt("fame"), 70);
}

TEST(SettingsStoreTest, DamagedFilesMovedAsideInOneSecondKeepNamesOfTheirOwn) {
  TempDir dir;
  const fs::path file = dir.path / SettingsStore::kFileName;
  for (const char* junk : {"first damaged copy ...", "second damaged copy ..."}) {
    // Opening the stream cuts the file to nothing first, so in the second round the junk replaces
    // the new database the first round left there.
    std::ofstream(file, std::ios::binary) << junk << std::string(600, '\x5a');
    SettingsStore::openDirectory(dir.path.string(), [](const std::string&) {});
  }
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    if (e.path().filename().string().find(".damaged-") == std::string::npos) continue;
    std::ifstream in(e.path(), std::ios::binary);
    // Twenty characters are enough to tell the two copies apart, and they cut the texts at "copy
    // ." and "copy ".
    std::string head(20, '\0');
    in.read(head.data(), 20);
    kept.push_back(head);
  }
  // A directory is listed in no set order, so the heads are sorted before they are compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damaged copy .", "second damaged copy "}));
  EXPECT_EQ(SettingsStore::asideName("s.db", "T", 1), "s.db.damaged-T");
  // The first file with a given time gets no number; later ones add theirs, so two in the same
  // second do not overwrite each other.
  EXPECT_EQ(SettingsStore::asideName("s.db", "T", 3), "s.db.damaged-T-3");
}

// Things that are not files in the store's place: each is reported and left alone, and the
// game starts at once instead of waiting on them.
TEST(SettingsStoreTest, AFifoOrADeviceInPlaceOfTheFileIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // Opening a fifo to read waits until someone writes to it, and /dev/zero never comes to an end,
  // so either could hang a store that simply read its file.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path / SettingsStore::kFileName;
    c.make(file);
    std::vector<std::string> messages;
    auto s = SettingsStore::openDirectory(dir.path.string(), [&](const std::string& m) { messages.push_back(m); });
    EXPECT_FALSE(s->persistent()) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_NE(messages[0].find("not a regular file"), std::string::npos) << messages[0];
    // is_regular_file follows links, so for the second case this looks at the device and would
    // notice if a real file had taken its place.
    EXPECT_FALSE(fs::is_regular_file(file)) << c.what;
    s->setInt("fame", 10);
    EXPECT_EQ(s->getInt("fame"), 10);
  }
}

}  // namespace
}  // namespace pa
