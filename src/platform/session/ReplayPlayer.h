#pragma once
// Plays a replay back: when the recorded scene is built it reseeds the random numbers, puts
// the input in its recorded state and from then on feeds each tick's recorded changes, with
// every other input source ignored. Once a second it compares the game's state hash with the
// file's; it stops at the first difference, at the file's end or where a cut or damaged file
// stops, and reports once (the "replay" event, and one line on stderr when something is wrong).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayHooks.h"

namespace pa {

class ReplayPlayer : public EngineSystem {
 public:
  // Unchecked: played to its end, but the file lacks hashes its recorder writes.
  enum class Outcome : std::int32_t { Playing, Ok, Diverged, Cut, Unchecked };

  ReplayPlayer(Engine& engine, ReplayHooks hooks, replay::Replay replay, std::string file);

  // An in-memory store holding the replay's settings as they stood: a replay never writes to
  // the player's own store.
  static std::unique_ptr<SettingsStore> settingsFor(const replay::Header& header);
  // The same, with `hooks.personalKeys` as `own` holds them.
  static std::unique_ptr<SettingsStore> settingsFor(const replay::Header& header, const SettingsStore& own,
                                                    const ReplayHooks& hooks);
  // Why the game would never have written this header (a scene that is not recorded, an index
  // and a name that are not one scene of `scenes`), or empty when it may be played.
  static std::string refusal(const replay::Header& header, const SceneManager& scenes, const ReplayHooks& hooks);
  // Puts back the values the game keeps outside the store; call before the scene is loaded.
  void prepare();
  // Quit the run once the replay has been played (a command-line playback).
  void setQuitWhenDone(bool quit) { quitWhenDone_ = quit; }

  void sceneBuilding(int buildIndex, const std::string& name) override;
  void sceneUnloading(Scene&) override;
  void beginFrame(float realDt) override;
  void afterInput() override;
  void endFrame() override;
  bool holdsSceneLoad() const override;

  Outcome outcome() const { return outcome_; }
  // The one line for whoever started the run (stderr), empty while playing or when all went well.
  const std::string& message() const { return message_; }
  // Where a file that did not end whole stopped: the second it diverged at, or was played to.
  std::int64_t stoppedSecond() const { return stoppedSecond_; }
  const replay::Replay& replay() const { return replay_; }
  const std::string& file() const { return file_; }
  // The ticks played of the recorded scene.
  std::int64_t tick() const { return tick_; }

  // How far the file has been fed, kept with a snapshot of the scene between two ticks so a
  // watch can go back to it (or on from it) and the file plays on from there.
  struct Kept {
    std::int64_t tick = 0;
    std::size_t nextChange = 0, nextHash = 0;
    std::map<std::string, bool, std::less<>> held;
    bool blocked = false;
  };
  void keep(Kept& k) const;
  // Only while the file still plays (an ended playback stays ended).
  void putBack(const Kept& k);

 private:
  void report(Outcome outcome, std::int64_t divergedSecond, std::string message);
  void press(const std::string& name, bool held);

  Engine& engine_;
  ReplayHooks hooks_;
  replay::Replay replay_;
  std::string file_;
  bool started_ = false;
  bool quitWhenDone_ = true;
  Outcome outcome_ = Outcome::Playing;
  std::string message_;
  std::int64_t stoppedSecond_ = 0;
  std::int64_t tick_ = 0;
  std::size_t nextChange_ = 0;
  std::size_t nextHash_ = 0;
  std::map<std::string, bool, std::less<>> held_;
  bool blocked_ = false;  // the file's input is blocked now
};

}  // namespace pa
