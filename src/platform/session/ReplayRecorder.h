#pragma once
// Records every scene the game names (its matches) into the replays folder as it is played:
// the header at the scene's load (a fresh seed for the scene, its settings, the input state),
// then each tick's input changes (and where the game read no input: a card up) and the state
// hash once a second. Each frame's lines are
// written at its end and the file is synced about once a second of real time (a headless run
// plays many seconds in one), so a crash loses at most that.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayHooks.h"
#include "platform/session/ReplayLibrary.h"

namespace pa {

// Whether a name the input layer holds can be recorded (and read back): the game's buttons and
// axes, mouse buttons and keyboard keys.
bool isReplayInputName(std::string_view name);

class ReplayRecorder : public EngineSystem {
 public:
  // `kept`: how many unmarked replays the folder keeps (the newest).
  ReplayRecorder(Engine& engine, ReplayHooks hooks, std::string folder, std::string gameVersion,
                 std::size_t kept = ReplayLibrary::kKept);
  ~ReplayRecorder() override;

  void sceneUnloading(Scene&) override { finish(); }
  void sceneBuilding(int buildIndex, const std::string& name) override;
  void afterInput() override;
  void endFrame() override { flush(false); }
  // Ends the replay being written (the run ends): its last lines, its final name.
  void finish();

  // Rollback: while on, each tick's lines wait; confirm() writes those of the ticks up to one
  // that is sure, rewind() forgets those after a tick that is played again, so the file holds
  // every tick once, as it was confirmed. Turning it off writes what waits.
  void setConfirming(bool on);
  void confirm(std::int64_t tick);
  void rewind(std::int64_t tick);

  // Off: scenes built from now on are not recorded (a replay played inside the game).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool recording() const { return fd_ >= 0; }
  // The file being written, or the last one finished.
  const std::string& path() const { return path_; }

 private:
  // A tick's lines wait with it while confirming; the header goes at once.
  void add(const std::string& line) { (confirming_ && !waiting_.empty() ? waiting_.back().lines : pending_) += line; }
  void flush(bool sync);
  void stop(const std::string& why);
  // A stem no file of the folder begins with, from `base` ("-2", "-3", ... when taken).
  std::string freeStem(const std::string& base, int from) const;

  Engine& engine_;
  ReplayHooks hooks_;
  std::string folder_;
  std::string gameVersion_;
  std::size_t kept_;
  std::string path_;
  std::string stem_;
  std::string base_;  // the stem before a same-second counter
  int fd_ = -1;
  bool enabled_ = true;
  std::string pending_;
  std::int64_t tick_ = 0;
  std::chrono::steady_clock::time_point lastSync_{};
  std::map<std::string, float, std::less<>> axes_;
  bool blocked_ = false;  // the game read no input in the last tick written
  // A tick not yet sure: its lines, and what the recorder knew before it.
  struct Waiting {
    std::int64_t tick = 0;
    std::string lines;
    std::map<std::string, float, std::less<>> axes;
    bool blocked = false;
  };
  bool confirming_ = false;
  std::vector<Waiting> waiting_;
};

}  // namespace pa
