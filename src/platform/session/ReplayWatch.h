#pragma once
// Watching a saved replay inside a running game: the player's own store, values and recording
// are put aside, the recorded scene plays from the file, and the watcher holds it, speeds it up
// (x2, x4), runs on to the game's next mark (ReplayHooks::marks), jumps back or on to any tick
// or leaves; at the end, or on leaving, everything is put back, where it was left is noted in
// the player's store (ReplayResume.h) and `returnScene` is loaded.
// A jump stands on snapshots the watch keeps of the scene every kPointTicks as it is played: the
// one at or before the target is put back and the ticks from there are played unseen and
// unheard, so the scene then is the recorded one at that tick, file check and all. The watcher's keys and buttons
// (ReplayHooks::watchKeys) reach it alone: the game reads only the file's input meanwhile.
// Where the scene stood paused or behind a card it is run past quickly. The strip along the
// bottom says what the watch does in the game's words (ReplayHooks::watchLine); the game may
// put buttons for the same into the watched scene (ReplayHooks::dressWatch).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Snapshot.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayShelf.h"

namespace pa {

class ReplayWatch : public EngineSystem {
 public:
  // Why a file was not watched, for the game to put into words (`error` is the line for the log).
  enum class Refusal : std::int32_t { None, NotKept, Watching, Unreadable, NotRecorded };
  // Starts watching `path`; false (with `error` one line, and `refusal` set when given) when it
  // cannot be played.
  // `fromSecond` > 0: the watch goes on from there once the scene has begun.
  static bool start(Engine& engine, const std::string& path, std::string returnScene, std::string& error,
                    Refusal* refusal = nullptr, std::int64_t fromSecond = 0);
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
  // Jumps to a tick of the recording (kept inside its first and last), at the start of the next
  // tick. Nothing happens before the scene's first tick or once the file has ended.
  void jumpTo(std::int64_t tick);
  void jumpToSecond(std::int64_t second) { jumpTo(second * replay::kTicksPerSecond); }
  // kJumpSeconds back or on from the tick being watched.
  void back();
  void forward();
  static constexpr std::int64_t kJumpSeconds = 5;
  // A snapshot every this many ticks played: a jump plays fewer than that unseen (a few
  // milliseconds), and a whole match keeps about 50 of them (docs/replays.md measures both).
  static constexpr std::int64_t kPointTicks = 5 * replay::kTicksPerSecond;
  // How many snapshots the watch keeps now.
  std::size_t points() const { return points_.size(); }
  int speed() const { return speed_; }
  bool seeking() const { return seeking_; }
  // What the strip tells now.
  WatchStatus status() const;

 private:
  bool pressed(const std::string& name) const;
  bool pressed(WatchAction action) const;
  void act(WatchAction action);
  void finish();
  void keepPoint();
  void runJump();

  struct Point {
    Snapshot scene;
    ReplayPlayer::Kept fed;
  };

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
  std::string scene_;                           // the recorded scene
  bool released_ = true;                        // scene loads go ahead (false while the recorded scene plays)
  double endShownFor_ = -1.0;                   // seconds the end's line has been up
  std::vector<std::unique_ptr<Point>> points_;  // in tick order: tick 1, then every kPointTicks
  bool pointsBroken_ = false;                   // a save failed: no jumps this watch
  std::int64_t jumpTarget_ = -1;                // a jump asked for, not yet made
  bool jumping_ = false;                        // playing the ticks up to where a jump lands
  std::int64_t resumeTick_ = 0;                 // where the watch goes on from once begun
};

}  // namespace pa
