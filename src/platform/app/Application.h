#pragma once
// Runs the executable: --help and --version, operator commands (--get, --set,
// --list-settings), or the game loop, headless at a fixed 1/60 s per frame or in a window at
// real time. Every argument is checked (the scene, the input script, the video's folder, a --set
// value) before anything is created on disk.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/session/ReplayHooks.h"

namespace pa {

// A setting an operator may change with --set: checked there, listed by --help and
// --list-settings.
struct SettingKey {
  std::string key;
  std::string meaning;
  std::vector<std::string> choices;  // a string setting: exactly one of these
  std::int32_t min = 0;              // an integer setting (no choices): min..max
  std::int32_t max = 0;
  std::string fallback;  // what the game uses while it is not set
};

// A section only the manual page has (the controls, where to read more): entries of a head
// and its text, or, with an empty head, a paragraph.
struct ManualSection {
  std::string heading;
  std::vector<std::pair<std::string, std::string>> entries;
};

struct GameHooks {
  // One line on what the program is, at the top of --help.
  std::string about;
  // The manual page's DESCRIPTION, a paragraph each (the about line when empty); its sections
  // after the settings (CONTROLS) and the last one (SEE ALSO).
  std::vector<std::string> description;
  std::vector<ManualSection> manualSections;
  ManualSection seeAlso;
  std::vector<SettingKey> settingKeys;
  // Flags the game reads itself before the engine's parser sees the rest, listed by --help and
  // the manual after the engine's own.
  std::vector<FlagHelp> gameFlags;
  // Fills the scene table.
  std::function<void(Engine&)> registerScenes;
  // Runs after the engine and its services exist, before the first scene loads.
  std::function<void(Engine&, const AppOptions&)> setup;
  // What the game records of its matches into the data folder's replays (and --replay plays).
  ReplayHooks replay;
  // The scene --host and --join start in (the game's online screen).
  std::string onlineScene;
  // A headless run given no length ends at the first event of this name (the final whistle's
  // result) or after kHeadlessDefaultFrames, unless `playsToEnd` says the scene under way
  // plays on to that event (a match): then it ends there, or at kHeadlessLongestFrames.
  std::string endEvent;
  std::function<bool(Engine&)> playsToEnd;
  // Runs as the run ends: a non-empty line says what the game could not save (exit code 1).
  std::function<std::string(Engine&)> finish;
};

inline constexpr float kHeadlessFrameDt = 1.0f / 60.0f;
// --replay: played to its end, but the file lacks the hashes that would show it plays as recorded.
inline constexpr int kReplayUncheckedExit = 3;
// A headless run with no --frames or --seconds stops after this many frames...
inline constexpr std::int64_t kHeadlessDefaultFrames = 60 * 60;
// ... or, playing to its end event, after this many: three hours, past the longest match
// (TimeMatch 60, about 50 minutes of play with its goals), so a run that never ends is a fault.
inline constexpr std::int64_t kHeadlessLongestFrames = 3 * 60 * 60 * 60;
// A headless online run without --frames or --seconds ends with its session; it stops after
// this many match ticks (not passes: a host waits for its guest as long as its --wait says, or
// for ever) only as a guard against a match that never ends.
inline constexpr std::int64_t kHeadlessOnlineCap = kHeadlessLongestFrames;
// A headless online run that stopped (its --frames or --seconds, or the cap) before its session
// ended: no ending of the session's own, so none of its exit codes.
inline constexpr int kOnlineCutShortExit = 20;
// How often (frames) a store locked by another program is tried again: each try may wait
// SettingsStore::kFrameLockWaitMs, so once a second costs nothing noticeable.
inline constexpr std::int64_t kStoreRetryFrames = 60;

int runApplication(const CommandLine& commandLine, const GameHooks& hooks);

// What a key takes, as --help and the refusal of a bad --set say it ("Easy, Medium or Hard").
std::string describeSetting(const SettingKey& key);

// Checks a value for a known key; empty when it is fine, else why not (one line).
std::string checkSetting(const SettingKey& key, const std::string& value);

// Holds every known key's stored value to the same rule as --set: a value out of range, not
// one of the choices or of the other type is replaced by the key's fallback, with one line in
// `log` each; so is a known key whose row the store could not read. Runs at start, before
// anything reads the store. Returns how many were replaced.
int validateStoredSettings(SettingsStore& store, const std::vector<SettingKey>& keys, Log& log);

}  // namespace pa
