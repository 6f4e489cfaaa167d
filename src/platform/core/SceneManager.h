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

  // Requests a load at the end of this frame; false (and nothing happens) for an unknown scene.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  int currentIndex() const { return currentIndex_; }
  const std::string& currentName() const { return currentName_; }
  bool hasPendingLoad() const { return pending_.has_value(); }

 private:
  friend class Engine;
  std::vector<SceneEntry> entries_;
  std::optional<SceneEntry> pending_;  // a copy: adding scenes may move the table
  int currentIndex_ = -1;
  std::string currentName_;
};

}  // namespace pa
