#pragma once
// Where each watched replay was left, in the player's settings store (so it survives a
// restart), for a list to go on from there. A file is known by its contents: one removed or
// replaced by another recording forgets its place, one renamed (marked to keep) keeps it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/persist/SettingsStore.h"

namespace pa {

struct ReplayResume {
  // One string key: "<fingerprint>:<second>" entries, newest first.
  static constexpr const char* kKey = "ReplayResume";
  // The places kept; an older one is forgotten (its file is most likely gone by then).
  static constexpr std::size_t kKept = 64;

  // 16 hex digits over the file's bytes; empty when it cannot be read (or is larger than a
  // replay can be).
  static std::string fingerprint(const std::string& path);
  // The second the file was left at; 0 when it is to be watched from the beginning.
  static std::int64_t second(const SettingsStore& store, const std::string& path);
  // Notes where the file was left; 0 forgets it.
  static void note(SettingsStore& store, const std::string& path, std::int64_t second);
};

}  // namespace pa
