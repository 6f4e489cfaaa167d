#pragma once
// The persistent settings store: string and 32-bit integer values by key, kept in one
// SQLite file in the user's data folder. Every set is committed durably before it returns,
// unless another program holds the file's lock: then the set waits only a few milliseconds,
// the value is kept in memory, the lock is reported once and the value is written by a later
// set or flushPending() once the lock is gone. A damaged file (SQLite finds it corrupt, or its
// settings table has a shape no write reaches) is moved aside as it was, under a name of its
// own, and a sound store starts with the values that could still be read; rows that hold no text key or no string or
// 32-bit value are reported, by key, and skipped; a location that cannot be written, or a path that
// is no regular file, is reported once and the values live on in memory for this run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace pa {

class SettingsStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;
  using Observer = std::function<void(const std::string& key, const Value& value)>;
  using Reporter = std::function<void(const std::string& message)>;

  // A store that lives only as long as the object (tests).
  static std::unique_ptr<SettingsStore> inMemory();
  // Opens or creates `dir`/settings.db. Problems go to `report` (stderr when empty); an empty
  // `dir` (no user folder) is one of them, and the store lives in memory.
  static std::unique_ptr<SettingsStore> openDirectory(const std::string& dir, Reporter report = {});
  // $XDG_DATA_HOME/pitch-arcade, else ~/.local/share/pitch-arcade; empty when neither is
  // usable (platform/core/UserDirs.h).
  static std::string defaultDirectory();
  static constexpr const char* kFileName = "settings.db";

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  bool hasKey(std::string_view key) const;
  // A key written as the other type reads as the default.
  std::string getString(std::string_view key, const std::string& fallback = "") const;
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  void setString(std::string_view key, std::string_view value);
  void setInt(std::string_view key, std::int32_t value);
  // Sets every value in one transaction: all of them reach the file, or none does.
  void setValues(const std::vector<std::pair<std::string, Value>>& values);
  // Adds `delta` to the key's stored whole number (`fallback` when it holds none), saturating
  // at the 32-bit limits, and returns the sum. The sum is made in the file from the row as it
  // stands, so two games on one folder both count; while the file is locked the addition waits
  // with the other changes and is made from the row once it is free.
  std::int32_t addInt(std::string_view key, std::int32_t delta, std::int32_t fallback = 0);
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  // Keys whose row the open found but could not read (another type, out of range), in the
  // file's order; they read as unset.
  const std::vector<std::string>& unreadableKeys() const { return unreadable_; }

  // How long a set may wait for another program's lock. Operator commands, which must report
  // whether their value reached the disk, wait longer than a frame can.
  void setLockWait(int milliseconds);
  static constexpr int kFrameLockWaitMs = 4;
  static constexpr int kOpenLockWaitMs = 2000;
  // Writes the values kept while the file was locked; true when nothing is left to write.
  bool flushPending();
  bool hasPending() const { return !pending_.empty() || !pendingAdds_.empty(); }

  void setObserver(Observer observer) { observer_ = std::move(observer); }
  // False when the store could not be opened on disk and keeps values in memory only.
  bool persistent() const { return db_ != nullptr && !path_.empty(); }
  const std::string& path() const { return path_; }
  // Whether the latest set reached the file.
  bool lastWriteSaved() const { return lastWriteSaved_; }
  // Name for a damaged file moved aside: `path`.damaged-<UTC time>, with -2, -3, ... when
  // that name is taken.
  static std::string asideName(const std::string& path, const std::string& stamp, int attempt);

 private:
  enum class OpenResult : std::int32_t { Ok, Damaged, Unavailable };
  SettingsStore() = default;
  OpenResult openFile(const std::string& path);
  OpenResult openWritable(const std::string& path);
  // Whether a write of either kind of value would reach the table (tried, then rolled back).
  bool writesWork();
  void closeDb();
  bool loadAll();
  void write(std::string_view key, const Value& value);
  bool writePending();
  void report(const std::string& message) const;
  static std::int32_t saturated(std::int64_t sum);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  std::vector<std::string> unreadable_;
  Observer observer_;
  Reporter reporter_;
  std::set<std::string, std::less<>> pending_;  // set while the file was locked, not yet written
  struct Addition {
    std::int64_t delta;
    std::int32_t fallback;  // what the sum starts from when the row holds no whole number
  };
  std::map<std::string, Addition, std::less<>> pendingAdds_;  // added, not yet written (never also in pending_)
  mutable bool writeFailureReported_ = false;
  bool lockReported_ = false;
  bool lastWriteSaved_ = false;
};

}  // namespace pa
