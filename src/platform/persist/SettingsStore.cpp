#include "platform/persist/SettingsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace pa {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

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
  if (sqlite3_open(":memory:", &s->db_) != SQLITE_OK || sqlite3_exec(s->db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    s->closeDb();
  }
  return s;
}

std::string SettingsStore::defaultDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pitch-arcade";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pitch-arcade";
  return "pitch-arcade";
}

std::unique_ptr<SettingsStore> SettingsStore::openDirectory(const std::string& dir, Reporter reporter) {
  std::unique_ptr<SettingsStore> s(new SettingsStore());
  s->reporter_ = std::move(reporter);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    s->report("settings: cannot create " + dir + " (" + ec.message() + "); settings will not be saved this run");
    return s;
  }
  const std::string path = (fs::path(dir) / kFileName).string();
  OpenResult result = s->openFile(path);
  if (result == OpenResult::Damaged) {
    // Move the file and its journal aside together, then start again with defaults.
    s->closeDb();
    const std::string aside = path + ".damaged-" + stamp();
    fs::rename(path, aside, ec);
    if (ec) {
      s->report("settings: " + path + " is damaged and could not be moved aside (" + ec.message() +
                "); settings will not be saved this run");
      return s;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    s->report("settings: " + path + " was damaged and has been moved to " + aside + "; starting with defaults");
    result = s->openFile(path);
  }
  if (result != OpenResult::Ok) {
    s->report("settings: cannot open " + path + "; settings will not be saved this run");
    s->closeDb();
    s->values_.clear();
  }
  return s;
}

SettingsStore::~SettingsStore() { closeDb(); }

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
  // Only a file that is not a database, or a corrupt one, counts as damaged; a file we may
  // not write still gives its values, and one we cannot open at all is left where it is.
  auto damaged = [](int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    closeDb();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      closeDb();
      return OpenResult::Unavailable;
    }
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL where the folder allows it; FULL sync either way, so a set has reached the disk when
  // it returns, even if the game is killed next.
  int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (damaged(rc)) return OpenResult::Damaged;
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  const bool checked = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                       std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (damaged(rc) || (rc == SQLITE_ROW && !checked)) return OpenResult::Damaged;
  if (rc != SQLITE_ROW) return OpenResult::Unavailable;
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (damaged(rc)) return OpenResult::Damaged;
  if (rc != SQLITE_OK && rc != SQLITE_READONLY) return OpenResult::Unavailable;
  // A read-only store without the table yet simply has no values.
  if (rc == SQLITE_OK && !loadAll()) return OpenResult::Damaged;
  path_ = path;
  return OpenResult::Ok;
}

bool SettingsStore::loadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
      values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(st, 1));
    } else {
      const auto* text = sqlite3_column_text(st, 1);
      values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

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

void SettingsStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }
void SettingsStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

void SettingsStore::write(std::string_view key, const Value& value) {
  std::string k(key);
  values_[k] = value;
  lastWriteSaved_ = false;
  if (db_) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
      if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int64(st, 2, *i);
      } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    lastWriteSaved_ = rc == SQLITE_OK;
    if (rc != SQLITE_OK && !writeFailureReported_) {
      writeFailureReported_ = true;
      report("settings: cannot save to " + (path_.empty() ? std::string("memory") : path_) + " (" +
             sqlite3_errstr(rc) + "); changes are kept for this run only");
    }
  }
  if (observer_) observer_(k, value);
}

}  // namespace pa
