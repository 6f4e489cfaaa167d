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

// What a watcher's key or button does while a replay plays.
// Back and Forward jump ReplayWatch::kJumpSeconds.
enum class WatchAction : std::int32_t { Hold, Speed1, Speed2, Speed4, NextSpeed, NextMark, Leave, Back, Forward };
struct WatchKey {
  std::string input;  // an input name ("p", "joystick button 10")
  WatchAction action;
};

// What the watch's strip tells, for the game to put into words.
struct WatchStatus {
  enum class Doing : std::int32_t { Playing, Held, Standing, Seeking, Ended };
  // How the file ended (Ended only), as ReplayPlayer::Outcome tells it.
  enum class End : std::int32_t { Whole, Diverged, Cut, Unchecked };
  Doing doing = Doing::Playing;
  int speed = 1;  // ticks a tick while playing
  End end = End::Whole;
  std::int64_t second = 0;  // Diverged, Cut: the second it stopped at
  std::int64_t at = 0;      // the second being watched
  std::int64_t length = 0;  // the recording's seconds
};

struct ReplayHooks {
  // A scene about to be built is recorded (a match).
  std::function<bool(int buildIndex, const std::string& name)> records;
  // Store keys whose values at the load change what happens (kept whatever they hold).
  std::vector<std::string> settingKeys;
  // String keys of the person's own that change nothing that plays (the language): a watched
  // replay and an online match take them from this machine's store, not from the file's.
  std::vector<std::string> personalKeys;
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
  // Moments a watcher runs on to, counted as the scene goes (a count that grows by one at each;
  // the match counts its goals). Null: the watch has nothing to run on to.
  std::function<std::int64_t(Engine&)> marks;
  // Watching from a screen: puts the watcher's on-screen buttons into the recorded scene.
  std::function<void(Scene&)> dressWatch;
  // The watcher's keys and pad buttons, each with what it does (ReplayWatch.h), and the words
  // of the watch's strip (the game's, in the player's language).
  std::vector<WatchKey> watchKeys;
  std::function<std::string(Engine&, const WatchStatus&)> watchLine;
};

}  // namespace pa
