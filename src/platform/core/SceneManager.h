#pragma once
// The scene table (build index, name, builder) and scene loads, which happen at the end of
// the frame that asked for them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

class Scene;

struct SceneEntry {
  int buildIndex;
  std::string name;
  std::function<void(Scene&)> builder;
};

class SceneManager {
 public:
  void add(int buildIndex, std::string name, std::function<void(Scene&)> builder);
  const SceneEntry* find(int buildIndex) const;
  const SceneEntry* find(std::string_view name) const;
  // Finds by name, or by build index when `nameOrIndex` is a number.
  const SceneEntry* resolve(std::string_view nameOrIndex) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }

  // Requests a load at the end of this frame. An unknown scene loads nothing: the call returns
  // false and the error hook (the engine's log and event log) hears of it.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  int currentIndex() const { return currentIndex_; }
  const std::string& currentName() const { return currentName_; }
  bool hasPendingLoad() const { return pending_.has_value(); }
  // Told the name (or the build index as text) of every scene asked for that is not in the table.
  void setErrorHook(std::function<void(const std::string&)> hook) { errorHook_ = std::move(hook); }
  void reportUnknown(const std::string& what) const {
    if (errorHook_) errorHook_(what);
  }

 private:
  friend class Engine;
  std::vector<SceneEntry> entries_;
  std::optional<SceneEntry> pending_;  // a copy: adding scenes may move the table
  int currentIndex_ = -1;
  std::string currentName_;
  std::function<void(const std::string&)> errorHook_;
};

}  // namespace pa
