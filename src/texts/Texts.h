#pragma once
// Every text a player reads, by key, in the player's language: one table per language, each in
// a source file of its own (TextsEnglish.cpp, TextsPolish.cpp). Stored keys and values (team
// names, settings) never change with the language; only what is shown does. A key missing
// from a table shows as the key itself, and the tables' test fails for it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pa {

class Engine;
class SettingsStore;

enum class Language : std::int32_t { English, Polish };

struct TextEntry {
  std::string_view key;
  std::string_view text;
};

// The settings key that holds the language, and its stored values.
inline constexpr const char* kLanguageKey = "Language";
inline constexpr const char* kLanguageNames[] = {"English", "Polish"};

std::span<const TextEntry> englishTexts();
std::span<const TextEntry> polishTexts();
std::span<const TextEntry> textsOf(Language language);

// The language the store holds; English when it holds nothing known.
Language languageOf(const SettingsStore& store);

// The one lookup: `key` in `language`'s table.
std::string text(Language language, std::string_view key);
// The same in the language the engine's store holds.
std::string text(Engine& engine, std::string_view key);
// A length in seconds as a clock reads it: "1:23", "0:05".
std::string minutesAndSeconds(std::int64_t seconds);
// A stored team name ("EEUU") as the player reads it ("USA" in English).
std::string teamText(Engine& engine, std::string_view storedTeam);

}  // namespace pa
