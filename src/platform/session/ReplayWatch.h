#pragma once
// Watching a saved replay inside a running game: the player's own store, values and recording
// are put aside, the recorded scene plays from the file, and the watcher holds it, speeds it up
// (x2, x4), runs on to the game's next mark (ReplayHooks::marks) or leaves; at the end, or on
// leaving, everything is put back and `returnScene` is loaded. The watcher's keys and buttons
// (ReplayHooks::watchKeys) reach it alone: the game reads only the file's input meanwhile.
// Where the scene stood paused or behind a card it is run past quickly. The strip along the
// bottom says what the watch does in the game's words (ReplayHooks::watchLine); the game may
// put buttons for the same into the watched scene (ReplayHooks::dressWatch).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayShelf.h"

namespace pa {

class ReplayPlayer;

class ReplayWatch : public EngineSystem {
 public:
  // Why a file was not watched, for the game to put into words (`error` is the line for the log).
  enum class Refusal : std::int32_t { None, NotKept, Watching, Unreadable, NotRecorded };
  // Starts watching `path`; false (with `error` one line, and `refusal` set when given) when it
  // cannot be played.
  static bool start(Engine& engine, const std::string& path, std::string returnScene, std::string& error,
                    Refusal* refusal = nullptr);
  // The watch under way, if any.
  static ReplayWatch* current(Engine& engine) { return engine.findSystem<ReplayWatch>(); }

  ReplayWatch(Engine& engine, ReplayShelf shelf, std::string returnScene);
  ~ReplayWatch() override;

  void beginFrame(float realDt) override;
  void sceneBuilding(int buildIndex, const std::string& name) override;
  void sceneLoaded(Scene& scene) override;
  bool holdsSceneLoad() const override { return !released_; }
  void overlayGui(Scene&) override;
  void endFrame() override;

  // The watcher's controls (also for buttons on a screen).
  void toggleHold();
  void setSpeed(int ticksPerTick);
  // Runs on at speed until the game's mark count grows, then plays on at the speed it had.
  void nextMark();
  void leave();
  int speed() const { return speed_; }
  bool seeking() const { return seeking_; }
  // What the strip tells now.
  WatchStatus status() const;

 private:
  bool pressed(const std::string& name) const;
  bool pressed(WatchAction action) const;
  void act(WatchAction action);
  void finish();

  Engine& engine_;
  ReplayShelf shelf_;
  std::string returnScene_;
  std::shared_ptr<ReplayPlayer> player_;
  std::unique_ptr<SettingsStore> ownStore_;
  std::vector<replay::StateValue> ownState_;
  int speed_ = 1;
  bool seeking_ = false;
  bool standing_ = false;  // the match stands paused or behind a card: run past at speed
  std::int64_t marksAtSeek_ = 0;
  bool leaving_ = false;
  std::string scene_;          // the recorded scene
  bool released_ = true;       // scene loads go ahead (false while the recorded scene plays)
  double endShownFor_ = -1.0;  // seconds the end's line has been up
};

}  // namespace pa
