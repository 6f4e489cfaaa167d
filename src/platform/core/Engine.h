#pragma once
// The engine: owns time, random numbers, input, the settings store, the event log, the
// services and the loaded scene, and runs one frame per tick() in the documented order:
// fixed steps (fixedUpdate, physics, contacts), update, routines, lateUpdate, render and GUI,
// then destroys and a pending scene load.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Prefabs.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/persist/SettingsStore.h"

namespace pa {

// Engine-wide hooks for the application layer: device polling, rendering, the GUI pass.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame(float /*realDt*/) {}  // feed input for this frame
  // In place of beginFrame in a tick played again (Engine::rerun): no device is read, only
  // what the tick played the first time is fed again (a rollback session's frames).
  virtual void rerunFrame() {}
  // An earlier moment was put back (Engine::rerun), before its ticks are played again: a
  // system keeping state of its own about the ticks brings it to that moment.
  virtual void rewound() {}
  // After every source has fed the input and Input::update() has run: what the game will read
  // this frame is settled (replays record it here).
  virtual void afterInput() {}
  virtual void render(Scene&) {}
  virtual void beginGui(Scene&) {}
  // After every component's onGUI(), before the pass ends: what is drawn here lies on top.
  virtual void overlayGui(Scene&) {}
  virtual void endGui(Scene&) {}
  virtual void endFrame() {}
  virtual void sceneLoaded(Scene&) {}
  // A load is about to tear down the scene that ran until now (still whole here).
  virtual void sceneUnloading(Scene&) {}
  // The old scene is gone and the new one is about to be built (nothing of it exists yet).
  virtual void sceneBuilding(int /*buildIndex*/, const std::string& /*name*/) {}
  // Before any system's sceneBuilding: what decides how the scene will play (an online match's
  // agreed seed and settings) is in place before anyone records it.
  virtual void scenePreparing(int /*buildIndex*/, const std::string& /*name*/) {}
  // A system that owns the whole screen (an advert) keeps a requested scene load waiting until
  // it lets go, so nothing of the next scene starts under it.
  virtual bool holdsSceneLoad() const { return false; }
  // While such a system holds a load it may also stand the scene that is being left still:
  // nothing of it steps (no fixed steps, updates, routines), its last moment is shown again
  // and the load goes ahead as soon as nothing holds it.
  virtual bool freezesLeavingScene() const { return false; }
};

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1, std::unique_ptr<SettingsStore> settings = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  // Numbers for what only a picture shows (particles): drawing or not drawing them leaves the
  // game's own sequence alone.
  Random& effectsRandom() { return effectsRandom_; }
  // How each component type goes into a snapshot; the game adds its own types.
  SnapshotTypes& snapshotTypes() { return snapshotTypes_; }
  // Whether this run draws pictures (the default). A headless run without a screenshot says
  // no; what only a picture shows (bone poses, particles, picture-only components) may then
  // be skipped.
  bool picturesDrawn() const { return picturesDrawn_; }
  void setPicturesDrawn(bool drawn);
  Input& input() { return input_; }
  SettingsStore& settings() { return *settings_; }
  // Puts another store in place (a replay played inside a running game uses its own) and hands
  // back the one that was there.
  std::unique_ptr<SettingsStore> replaceSettings(std::unique_ptr<SettingsStore> store);
  SceneManager& scenes() { return scenes_; }
  EventLog& events() { return events_; }
  Log& log() { return log_; }
  Services& services() { return services_; }
  Prefabs& prefabs() { return prefabs_; }
  Scene& scene() { return *scene_; }

  void addSystem(std::shared_ptr<EngineSystem> system);
  // Takes a system out; asked for during a frame, at the end of that frame.
  void removeSystem(const EngineSystem* system);
  template <class T>
  T* findSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // Loads at once (start-up and tests); false for an unknown scene. Called during a frame, the
  // load waits for the end of that frame.
  bool loadSceneNow(int buildIndex);
  bool loadSceneNow(std::string_view name);
  // Builds an ad-hoc scene at once (tests).
  void loadSceneNow(const std::function<void(Scene&)>& builder, std::string name = "Test", int buildIndex = -1);

  // One frame; `realDt` is clamped to [0, 0.1]. A tick with `draw` false does everything but
  // put a picture on the screen (systems ask drawing()): a window that shows one picture for
  // several ticks draws only the last of them.
  void tick(float realDt, bool draw = true);
  bool drawing() const { return drawing_; }
  // Rollback: at the start of the next tick(), before anything else of it (held or not),
  // `restore` puts an earlier moment back and `ticks` ticks are played again from there,
  // undrawn, each with rerunFrame() in place of beginFrame(); then that tick goes on as ever.
  // A scene load asked for in a tick played again ends the rerun there, and the load goes
  // ahead (or waits, as any) in place of the tick. A later request replaces an earlier one
  // not yet run; an empty `restore` takes a request back. A load that waited from before is
  // dropped by the rerun: it was asked for in the moments the restore takes back, and is asked
  // again if it still comes.
  void rerun(std::function<void()> restore, int ticks) { rerun_ = Rerun{std::move(restore), std::max(ticks, 0)}; }
  bool rerunPending() const { return rerun_.restore != nullptr; }
  // Inside a tick played again.
  bool rerunning() const { return rerunning_; }
  // Watching a run (a replay): held, a tick only reads the devices and shows the picture again
  // (real time passes, game time does not: no component steps, no routine resumes); the watch speed is how many
  // ticks run for each tick the clock gives (1, 2, 4, ...), drawing after the last.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }
  void setWatchSpeed(int ticksPerTick) { watchSpeed_ = std::clamp(ticksPerTick, 1, kMaxWatchSpeed); }
  int watchSpeed() const { return watchSpeed_; }
  static constexpr int kMaxWatchSpeed = 120;
  // Runs before each component's onGUI(), so what one component leaves open in the GUI pass
  // (a group) cannot spill into the next. Set by the GUI facility.
  void setGuiComponentHook(std::function<void()> hook) { guiComponentHook_ = std::move(hook); }
  const std::function<void()>& guiComponentHook() const { return guiComponentHook_; }

  // `code` is the run's exit code when nothing else failed (the worst asked for stands).
  void requestQuit(int code = 0) {
    quit_ = true;
    quitCode_ = quitCode_ > code ? quitCode_ : code;
  }
  bool quitRequested() const { return quit_; }
  int quitCode() const { return quitCode_; }

 private:
  void applyLoad(const SceneEntry& entry);
  void heldTick(float dt);
  // One tick of the game (the body of tick() when nothing holds it).
  void step(float dt);
  void runRerun(float dt);
  struct Rerun {
    std::function<void()> restore;
    int ticks = 0;
  };
  Rerun rerun_;
  bool rerunning_ = false;
  bool loadHeld() const;
  bool leavingSceneFrozen() const;
  void observeSettings();
  void load(const std::function<void(Scene&)>& builder, const std::string& name, int buildIndex);

  Time time_;
  Random random_;
  Random effectsRandom_;
  SnapshotTypes snapshotTypes_;
  bool picturesDrawn_ = true;
  bool drawing_ = true;
  bool held_ = false;
  bool frozenForLoad_ = false;  // the last tick stood a scene being left still
  std::vector<const EngineSystem*> retired_;
  bool inTick_ = false;  // from a tick's first system call to its last
  void retireSystems();
  int watchSpeed_ = 1;
  Input input_;
  Log log_;
  EventLog events_;
  Services services_;
  Prefabs prefabs_;
  SceneManager scenes_;
  std::unique_ptr<SettingsStore> settings_;
  std::vector<std::shared_ptr<EngineSystem>> systems_;
  std::unique_ptr<Scene> scene_;
  std::function<void()> guiComponentHook_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool ticking_ = false;
};

}  // namespace pa
