#pragma once
// What a game tells the replay machinery: which scenes are recorded, which settings and values
// change play there, and its state hash. The machinery itself knows no game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/session/ReplayFile.h"

namespace pa {

class Engine;
class Scene;

struct ReplayHooks {
  // A scene about to be built is recorded (a match).
  std::function<bool(int buildIndex, const std::string& name)> records;
  // Store keys whose values at the load change what happens (kept whatever they hold).
  std::vector<std::string> settingKeys;
  // Values the game keeps outside the store that change play, read at the load.
  std::function<std::vector<replay::StateValue>(Engine&)> state;
  // Playback: puts those values back before the scene is built.
  std::function<void(Engine&, const std::vector<replay::StateValue>&)> restoreState;
  // The state hash (checked once a second).
  std::function<std::uint64_t(Engine&)> stateHash;
  // Words for the file name: the sides ("France-Italy") at the load, and the result ("2-1") as
  // the scene goes.
  std::function<std::string(Engine&)> sides;
  std::function<std::string(Engine&)> result;
  // Watching from a screen: puts the watcher's on-screen buttons into the recorded scene.
  std::function<void(Scene&)> dressWatch;
};

}  // namespace pa
