/*
 * Holds the table of scenes and notes which one to load next. A request copies the matching entry
 * into pending_ and builds nothing itself; a later request overwrites an earlier one, and an
 * unknown scene leaves pending_ as it was and goes to the error hook.
 */
#include "platform/core/SceneManager.h"

#include <charconv>
#include <string>

namespace pa {

void SceneManager::add(int buildIndex, std::string name, std::function<void(Scene&)> builder) {
  entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneEntry* SceneManager::find(int buildIndex) const {
  for (const auto& e : entries_) {
    if (e.buildIndex == buildIndex) return &e;
  }
  return nullptr;
}

const SceneEntry* SceneManager::find(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// A name wins over a number, so a scene named "3" is found before build index 3.
const SceneEntry* SceneManager::resolve(std::string_view s) const {
  if (const SceneEntry* e = find(s)) return e;
  int index = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  // The whole text must be the number: "3a" stops before the end and gives nullptr.
  if (ec == std::errc() && ptr == s.data() + s.size()) return find(index);
  return nullptr;
}

bool SceneManager::loadScene(int buildIndex) {
  const SceneEntry* e = find(buildIndex);
  if (e) {
    pending_ = *e;
  } else {
    reportUnknown(std::to_string(buildIndex));
  }
  return e != nullptr;
}

bool SceneManager::loadScene(std::string_view name) {
  const SceneEntry* e = find(name);
  if (e) {
    pending_ = *e;
  } else {
    reportUnknown(std::string(name));
  }
  return e != nullptr;
}

}  // namespace pa
