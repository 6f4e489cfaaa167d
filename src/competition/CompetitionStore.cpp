/*
 * Keeps one competition as text under a single settings key and reads it back. A stored value that
 * cannot be parsed is copied to a file beside the settings, where possible, before its key is
 * emptied, and the caller gets the reason and the path. Saving also pays the fame for a
 * competition the person has won.
 */
#include "competition/CompetitionStore.h"

#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/persist/SettingsStore.h"
#include "platform/resources/FileWrite.h"

namespace pa {

namespace {

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &t);
  return buf;
}

// Keeps `bytes` in a file of its own beside the store, under a name no file has yet.
std::string keepAside(const SettingsStore& store, const std::string& bytes, std::string& error) {
  if (!store.persistent()) {
    error = "the settings live in memory this run";
    return {};
  }
  const std::string base = (std::filesystem::path(store.path()).parent_path() / "competition").string();
  const std::string when = utcStamp();
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string name = SettingsStore::asideName(base, when, attempt);
    std::error_code ec;
    // A name that exists, or cannot be checked, moves on to the next attempt, up to 100. A failed
    // write gives up at once with its error.
    if (std::filesystem::exists(name, ec) || ec) continue;
    if (writeWholeFile(name, bytes, error)) return name;
    return {};
  }
  error = "every name for it is taken";
  return {};
}

}  // namespace

CompetitionLoad loadCompetition(SettingsStore& store) {
  CompetitionLoad out;
  const auto it = store.values().find(kCompetitionKey);
  if (it == store.values().end()) return out;
  std::string bytes;
  std::string why;
  if (const auto* text = std::get_if<std::string>(&it->second)) {
    if (text->empty()) return out;
    bytes = *text;
    out.competition = Competition::fromText(bytes, why);
    if (out.competition) return out;
  } else {
    bytes = std::to_string(std::get<std::int32_t>(it->second));
    why = "it is a number";
  }
  std::string error;
  out.asidePath = keepAside(store, bytes, error);
  out.damaged =
      "The saved competition could not be read (" + why + ")" +
      (out.asidePath.empty() ? "; it could not be kept (" + error + ")" : "; it has been moved to " + out.asidePath) +
      ". A new one can be started.";
  // Only once its bytes are safe (or cannot be kept at all) is the key emptied.
  clearCompetition(store);
  return out;
}

std::int32_t competitionFame(const Competition& c) {
  const auto champ = c.champion();
  if (!champ || *champ != c.playerTeam) return 0;
  return c.kind == CompetitionKind::Cup ? kCupFame : kLeagueFame;
}

bool saveCompetition(SettingsStore& store, Competition& c) {
  std::vector<std::pair<std::string, SettingsStore::Value>> values;
  // Zero once famePaid is set, so saving a won competition again adds nothing. The flag is set
  // before toText() runs, and the fame and the text go to the store in one setValues() call.
  const std::int32_t award = c.famePaid ? 0 : competitionFame(c);
  if (award > 0) {
    c.famePaid = true;
    // Added in 64 bits and capped: 2147483640 plus an award of 100 is stored as 2147483647 instead
    // of overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(store.getInt("fame", 0)) + award;
    values.emplace_back(
        "fame", static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max())));
  }
  values.emplace_back(kCompetitionKey, c.toText());
  store.setValues(values);
  return store.lastWriteSaved();
}

void clearCompetition(SettingsStore& store) {
  store.setString(kCompetitionKey, "");
}

}  // namespace pa
