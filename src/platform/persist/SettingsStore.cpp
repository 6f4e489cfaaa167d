#include "platform/persist/SettingsStore.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Quote.h"
#include "platform/core/UserDirs.h"

namespace pa {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The key the open writes, and rolls back, to learn whether writes reach the table.
constexpr const char* kProbeKey = "\x01 pitcharcade write probe";

// SQLite names a write that found no room by what it hit (a read-only database, a disk I/O
// error, a file it cannot open); the folder's free space says what it was.
bool diskFull(const std::string& file) {
  struct statvfs vfs {};
  const std::string dir = fs::path(file).parent_path().string();
  if (::statvfs(dir.empty() ? "." : dir.c_str(), &vfs) != 0) return false;
  constexpr unsigned long long kRoomForAWrite = 64 * 1024;  // a few pages of the file and its journal
  return static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize < kRoomForAWrite;
}

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
  std::unique_ptr<SettingsStore> s(new SettingsStore());
  if (sqlite3_open(":memory:", &s->db_) != SQLITE_OK ||
      sqlite3_exec(s->db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    s->closeDb();
  }
  return s;
}

std::string SettingsStore::defaultDirectory() {
  const std::string data = userDataHome();
  return data.empty() ? std::string() : data + "/pitch-arcade";
}

std::string SettingsStore::asideName(const std::string& path, const std::string& when, int attempt) {
  return path + ".damaged-" + when + (attempt > 1 ? "-" + std::to_string(attempt) : std::string());
}

std::unique_ptr<SettingsStore> SettingsStore::openDirectory(const std::string& dir, Reporter reporter) {
  std::unique_ptr<SettingsStore> s(new SettingsStore());
  s->reporter_ = std::move(reporter);
  if (dir.empty()) {
    s->report("settings: no folder to keep them in (" + noUserFolderReason("XDG_DATA_HOME") +
              "); settings will not be saved this run (--data-dir DIR gives one)");
    return s;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    s->report("settings: cannot create " + quoteValue(dir) + " (" + ec.message() +
              "); settings will not be saved this run");
    return s;
  }
  const std::string path = (fs::path(dir) / kFileName).string();
  // SQLite would open a FIFO or a device as readily as a file, and wait on it for ever.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    s->report("settings: " + quoteValue(path) +
              " is not a regular file; it is left where it is and settings will not be saved this run");
    return s;
  }
  OpenResult result = s->openFile(path);
  if (result == OpenResult::Damaged) {
    // What still reads is kept (fame above all); then the file and its journal are moved
    // aside together, as they were, and a sound store starts with the kept values. A hard
    // link fails rather than replace a name that exists, so an earlier copy is never lost.
    s->values_.clear();
    if (s->db_) s->loadAll();
    auto kept = std::move(s->values_);
    s->values_.clear();
    s->closeDb();
    const std::string when = stamp();
    std::string aside;
    int err = 0;
    for (int attempt = 1; attempt <= 100; ++attempt) {
      aside = asideName(path, when, attempt);
      if (::link(path.c_str(), aside.c_str()) == 0) {
        err = 0;
        break;
      }
      err = errno;
      if (err != EEXIST) break;
    }
    if (err == 0 && ::unlink(path.c_str()) != 0) {
      err = errno;
      ::unlink(aside.c_str());
    }
    if (err != 0) {
      s->report("settings: " + quoteValue(path) + " is damaged and could not be moved aside (" + std::strerror(err) +
                "); settings will not be saved this run");
      s->values_ = std::move(kept);
      return s;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    const std::size_t count = kept.size();
    s->report("settings: " + quoteValue(path) + " was damaged and has been moved to " + quoteValue(aside) +
              (count == 0 ? std::string("; starting with defaults")
                          : "; keeping the " + std::to_string(count) + " setting" + (count > 1 ? "s" : "") +
                                " that could still be read"));
    result = s->openFile(path);
    if (result == OpenResult::Ok) {
      for (auto& [key, value] : kept) {
        s->pending_.insert(key);
        s->values_[key] = std::move(value);
      }
      if (!s->pending_.empty()) s->writePending();
    }
  }
  if (result != OpenResult::Ok) {
    s->report("settings: cannot open " + quoteValue(path) + (diskFull(path) ? " (the disk is full)" : "") +
              "; settings will not be saved this run");
    s->closeDb();
    s->values_.clear();
  }
  if (s->db_) sqlite3_busy_timeout(s->db_, kFrameLockWaitMs);
  return s;
}

SettingsStore::~SettingsStore() {
  // One last chance for values kept while the file was locked.
  if (hasPending() && db_) {
    sqlite3_busy_timeout(db_, kOpenLockWaitMs / 2);
    if (!writePending()) {
      report("settings: " + quoteValue(path_) + " stayed locked; " +
             std::to_string(pending_.size() + pendingAdds_.size()) + " changed values were not saved");
    }
  }
  closeDb();
}

void SettingsStore::setLockWait(int milliseconds) {
  if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SettingsStore::closeDb() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

void SettingsStore::report(const std::string& message) const {
  if (reporter_) {
    reporter_(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

SettingsStore::OpenResult SettingsStore::openFile(const std::string& path) {
  const OpenResult result = openWritable(path);
  if (result != OpenResult::Unavailable) return result;
  // A store in a folder we may not write (a WAL store there cannot even be read the normal
  // way): read it as it stands, so the game keeps the values; writes are reported.
  closeDb();
  values_.clear();
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      uri += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK || !loadAll()) {
    closeDb();
    values_.clear();
    return OpenResult::Unavailable;
  }
  path_ = path;
  return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::openWritable(const std::string& path) {
  closeDb();
  values_.clear();
  // Only a file that is not a database, a corrupt one or one whose settings cannot be
  // written for what the file holds counts as damaged; a file we may not write still gives
  // its values, and one we cannot open at all is left where it is.
  auto damaged = [](int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    closeDb();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      closeDb();
      return OpenResult::Unavailable;
    }
  }
  // Until the file has passed its checks nothing may change it, not even the checkpoint a
  // close makes of a WAL store: a damaged file is moved aside as its owner left it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kOpenLockWaitMs);
  // The full check: a quick one misses an index that no longer matches its table, and every
  // write to such a table fails or goes astray.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  const bool checked = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                       std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (damaged(rc) || (rc == SQLITE_ROW && !checked)) return OpenResult::Damaged;
  if (rc != SQLITE_ROW) return OpenResult::Unavailable;
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (damaged(rc)) return OpenResult::Damaged;
  if (rc != SQLITE_OK && rc != SQLITE_READONLY) return OpenResult::Unavailable;
  const bool hasTable = rc == SQLITE_OK;
  if (hasTable && sqlite3_db_readonly(db_, "main") == 0 && !writesWork()) return OpenResult::Damaged;
  // WAL where the folder allows it; FULL sync either way, so a set has reached the disk when
  // it returns, even if the game is killed next.
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (damaged(rc)) return OpenResult::Damaged;
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // A read-only store without the table yet simply has no values.
  if (hasTable && !loadAll()) return OpenResult::Damaged;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  path_ = path;
  return OpenResult::Ok;
}

bool SettingsStore::writesWork() {
  // A "settings" of another shape (no key to update by, a key of another type, a view, a
  // trigger or a constraint that refuses) reads, but no write would ever reach it. Both kinds
  // of value, as a new key and as an update, in a transaction that is rolled back.
  auto refused = [](int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
           primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  };
  // Another program's lock is no answer either: wait for it no longer than a frame would.
  sqlite3_busy_timeout(db_, kFrameLockWaitMs);
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &st, nullptr);
  for (int pass = 0; rc == SQLITE_OK && pass < 2; ++pass) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, kProbeKey, -1, SQLITE_STATIC);
    if (pass == 0) {
      sqlite3_bind_text(st, 2, "probe", -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(st, 2, 1);
    }
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kOpenLockWaitMs);
  // A lock, a full disk or a read-only file says nothing about the shape: later writes report it.
  return !refused(rc);
}

bool SettingsStore::loadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  int keyless = 0;
  unreadable_.clear();
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // A file written by something else may hold any row: only a text key with a string or a
    // 32-bit integer is a setting.
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
      ++keyless;
      continue;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
          unreadable_.push_back(std::move(key));
        } else {
          values_[key] = static_cast<std::int32_t>(v);
        }
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        values_[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
        break;
      }
      default:
        unreadable_.push_back(std::move(key));
        break;  // NULL, a blob or a real number
    }
  }
  sqlite3_finalize(st);
  const std::size_t skipped = unreadable_.size() + static_cast<std::size_t>(keyless);
  if (skipped > 0) {
    // One line, naming the keys (the first few of a file full of them), so the row can be found.
    std::string which;
    constexpr std::size_t kNamed = 8;
    for (std::size_t i = 0; i < unreadable_.size() && i < kNamed; ++i)
      which += (i ? ", " : "") + quoteValue(unreadable_[i]);
    if (unreadable_.size() > kNamed) which += " and " + std::to_string(unreadable_.size() - kNamed) + " more";
    if (keyless > 0) which += (which.empty() ? "" : "; ") + std::to_string(keyless) + " without a text key";
    report("settings: skipped " + std::to_string(skipped) + " unreadable row" + (skipped > 1 ? "s" : "") + " (" +
           which +
           "): not a text key with a string or a 32-bit whole number; a value set for the key replaces its row");
  }
  return rc == SQLITE_DONE;
}

bool SettingsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::string SettingsStore::getString(std::string_view key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* i = std::get_if<std::int32_t>(&it->second);
  return i ? *i : fallback;
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}
void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  write(key, value);
}

std::int32_t SettingsStore::addInt(std::string_view key, std::int32_t delta, std::int32_t fallback) {
  const std::int32_t mine = saturated(static_cast<std::int64_t>(getInt(key, fallback)) + delta);
  // A value set here and not yet written stands for the whole row: add to it here.
  if (!db_ || pending_.count(key) > 0) {
    setInt(key, mine);
    return mine;
  }
  // Otherwise the sum is made in the file, from the row as it is then: another game on the same
  // folder may have added since this one read it.
  std::string k(key);
  pendingAdds_.try_emplace(k, Addition{0, fallback}).first->second.delta += delta;
  values_[k] = mine;
  lastWriteSaved_ = writePending();
  const std::int32_t sum = getInt(k, fallback);
  if (observer_) observer_(k, sum);
  return sum;
}

std::int32_t SettingsStore::saturated(std::int64_t sum) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void SettingsStore::write(std::string_view key, const Value& value) {
  setValues({{std::string(key), value}});
}

void SettingsStore::setValues(const std::vector<std::pair<std::string, Value>>& values) {
  for (const auto& [k, value] : values) {
    values_[k] = value;
    // A value set outright replaces whatever was to be added to the row.
    if (auto it = pendingAdds_.find(k); it != pendingAdds_.end()) pendingAdds_.erase(it);
    if (db_) pending_.insert(k);
  }
  // Everything kept goes in the one transaction of writePending.
  lastWriteSaved_ = db_ && writePending();
  if (observer_) {
    for (const auto& [k, value] : values) observer_(k, value);
  }
}

bool SettingsStore::flushPending() {
  return !hasPending() || (db_ && writePending());
}

bool SettingsStore::writePending() {
  // Every value kept so far goes in one transaction, so a lock costs one short wait, not one per key.
  auto busy = [](int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; };
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &st, nullptr);
  }
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const std::string& k = *it;
    const Value& value = values_[k];
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int64(st, 2, *i);
    } else {
      const auto& v = std::get<std::string>(value);
      sqlite3_bind_text(st, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  // Additions read the row inside the same write transaction, so no other writer comes between.
  std::map<std::string, std::int32_t, std::less<>> sums;
  sqlite3_stmt* read = nullptr;
  if (rc == SQLITE_OK && !pendingAdds_.empty()) {
    rc = sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &read, nullptr);
  }
  for (auto it = pendingAdds_.begin(); rc == SQLITE_OK && it != pendingAdds_.end(); ++it) {
    const std::string& k = it->first;
    sqlite3_reset(read);
    sqlite3_bind_text(read, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    std::int64_t base = it->second.fallback;
    rc = sqlite3_step(read);
    if (rc == SQLITE_ROW && sqlite3_column_type(read, 0) == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(read, 0);
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) base = v;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) break;
    const std::int32_t sum = saturated(base + it->second.delta);
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, sum);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sums[k] = sum;
  }
  sqlite3_finalize(read);
  sqlite3_finalize(st);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  const std::string where = path_.empty() ? std::string("memory") : quoteValue(path_);
  if (rc == SQLITE_OK) {
    pending_.clear();
    pendingAdds_.clear();
    for (auto& [k, sum] : sums) values_[k] = sum;
    if (lockReported_) report("settings: " + where + " is free again; the kept values are saved");
    lockReported_ = false;
    return true;
  }
  if (busy(rc)) {
    if (!lockReported_) {
      report("settings: " + where + " is locked by another program; changes are kept and saved once it is free");
    }
    lockReported_ = true;
    return false;
  }
  // Read-only, full or gone: retrying would fail the same way every frame.
  pending_.clear();
  pendingAdds_.clear();
  if (!writeFailureReported_) {
    writeFailureReported_ = true;
    const std::string why = !path_.empty() && diskFull(path_) ? "the disk is full" : sqlite3_errstr(rc);
    report("settings: cannot save to " + where + " (" + why + "); changes are kept for this run only");
  }
  return false;
}

}  // namespace pa
