/*
 * Finds texts by scanning the chosen language's table from the front. Calls that take the engine
 * read the language setting each time, so a change shows at the next lookup. A miss falls back to
 * the caller's own string.
 */
#include "texts/Texts.h"

#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"

namespace pa {

std::span<const TextEntry> textsOf(Language language) {
  return language == Language::Polish ? polishTexts() : englishTexts();
}

// The match is exact: "polish" gives English.
Language languageOf(const SettingsStore& store) {
  return store.getString(kLanguageKey, kLanguageNames[0]) == kLanguageNames[1] ? Language::Polish : Language::English;
}

namespace {
const TextEntry* find(Language language, std::string_view key) {
  for (const TextEntry& e : textsOf(language)) {
    if (e.key == key) return &e;
  }
  return nullptr;
}
}  // namespace

std::string text(Language language, std::string_view key) {
  const TextEntry* e = find(language, key);
  return std::string(e ? e->text : key);
}

std::string text(Engine& engine, std::string_view key) {
  return text(languageOf(engine.settings()), key);
}

// A team the tables do not know (a file of the player's own) shows its stored name.
std::string teamText(Engine& engine, std::string_view storedTeam) {
  // "EEUU" is looked up as "team.EEUU"; a miss shows the name without the prefix.
  const TextEntry* e = find(languageOf(engine.settings()), "team." + std::string(storedTeam));
  return std::string(e ? e->text : storedTeam);
}

// Minutes never roll into hours: 3605 gives "60:05", and negative lengths give "0:00".
std::string minutesAndSeconds(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::string s = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

}  // namespace pa
