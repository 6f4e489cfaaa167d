#include "platform/core/Engine.h"

#include <algorithm>

namespace pa {

Engine::Engine(std::uint64_t seed, std::unique_ptr<SettingsStore> settings)
    : random_(seed),
      effectsRandom_(seed ^ 0x9E3779B97F4A7C15ull),
      settings_(settings ? std::move(settings) : SettingsStore::inMemory()) {
  scene_ = std::make_unique<Scene>(*this);
  events_.setClock([this] { return scene_->timeSinceLoad(); });
  time_.scaleObserver_ = [this](float scale) { events_.emit("timescale", {{"value", scale}}); };
  scenes_.setErrorHook([this](const std::string& what) {
    log_.debug("no scene '" + what + "' in the scene table: nothing loaded");
    events_.emit("scene_error", {{"name", what}});
  });
  observeSettings();
}

void Engine::observeSettings() {
  settings_->setObserver([this](const std::string& key, const SettingsStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      events_.emit("settings", {{"key", key}, {"value", *i}});
    } else {
      events_.emit("settings", {{"key", key}, {"value", std::get<std::string>(value)}});
    }
  });
}

std::unique_ptr<SettingsStore> Engine::replaceSettings(std::unique_ptr<SettingsStore> store) {
  std::swap(store, settings_);
  if (!settings_) settings_ = SettingsStore::inMemory();
  observeSettings();
  if (store) store->setObserver({});
  return store;
}

Engine::~Engine() {
  // The scene's components may still use services and systems while they go.
  scene_.reset();
  systems_.clear();
}

void Engine::setPicturesDrawn(bool drawn) {
  const bool again = drawn && !picturesDrawn_;
  picturesDrawn_ = drawn;
  if (again && scene_) scene_->unparkPictureOnly();
}

void Engine::addSystem(std::shared_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
}

void Engine::removeSystem(const EngineSystem* system) {
  retired_.push_back(system);
  if (!inTick_) retireSystems();
}

void Engine::retireSystems() {
  for (const EngineSystem* gone : retired_) {
    std::erase_if(systems_, [gone](const auto& s) { return s.get() == gone; });
  }
  retired_.clear();
}

// Inside a frame the scene that is running cannot be torn down under its own feet: a load asked
// for then waits for the end of the frame, as SceneManager::loadScene does.
bool Engine::loadSceneNow(int buildIndex) {
  if (ticking_) return scenes_.loadScene(buildIndex);
  const SceneEntry* e = scenes_.find(buildIndex);
  if (e) {
    applyLoad(*e);
  } else {
    scenes_.reportUnknown(std::to_string(buildIndex));
  }
  return e != nullptr;
}

bool Engine::loadSceneNow(std::string_view name) {
  if (ticking_) return scenes_.loadScene(name);
  const SceneEntry* e = scenes_.find(name);
  if (e) {
    applyLoad(*e);
  } else {
    scenes_.reportUnknown(std::string(name));
  }
  return e != nullptr;
}

void Engine::loadSceneNow(const std::function<void(Scene&)>& builder, std::string name, int buildIndex) {
  if (ticking_) {
    scenes_.pending_ = SceneEntry{buildIndex, std::move(name), builder};
    return;
  }
  load(builder, name, buildIndex);
}

void Engine::applyLoad(const SceneEntry& entry) {
  // Copy: the builder may register scenes and move the table.
  const SceneEntry e = entry;
  load(e.builder, e.name, e.buildIndex);
}

void Engine::load(const std::function<void(Scene&)>& builder, const std::string& name, int buildIndex) {
  scenes_.pending_.reset();
  for (auto& s : systems_) s->sceneUnloading(*scene_);
  scene_->unload();
  for (auto& s : systems_) s->scenePreparing(buildIndex, name);
  for (auto& s : systems_) s->sceneBuilding(buildIndex, name);
  scene_->setIdentity(name, buildIndex, time_.time_);
  // Every scene starts its fixed steps afresh: what the last scene left in the accumulator
  // would shift them against the frames, and a scene loaded during a run would then step
  // differently from the same scene loaded first (a replay of a match reached from the title).
  time_.accumulator_ = 0.0;
  scenes_.currentIndex_ = buildIndex;
  scenes_.currentName_ = name;
  events_.emit("scene", {{"index", buildIndex}, {"name", name}});
  scene_->build(builder);
  for (auto& s : systems_) s->sceneLoaded(*scene_);
}

bool Engine::loadHeld() const {
  return std::any_of(systems_.begin(), systems_.end(), [](const auto& s) { return s->holdsSceneLoad(); });
}

bool Engine::leavingSceneFrozen() const {
  return scenes_.pending_ && std::any_of(systems_.begin(), systems_.end(),
                                         [](const auto& s) { return s->holdsSceneLoad() && s->freezesLeavingScene(); });
}

void Engine::heldTick(float dt) {
  inTick_ = true;
  // The devices are read (so the watcher can let go) and the same moment is shown again; real
  // time goes on (a script's presses keep their times), game time does not.
  ticking_ = true;
  time_.unscaledDeltaTime_ = dt;
  time_.unscaledTime_ += dt;
  for (auto& s : systems_) s->beginFrame(dt);
  input_.update(0.0f);
  for (auto& s : systems_) s->render(*scene_);
  for (auto& s : systems_) s->beginGui(*scene_);
  scene_->runGui();
  for (auto& s : systems_) s->overlayGui(*scene_);
  for (auto& s : systems_) s->endGui(*scene_);
  ticking_ = false;
  for (auto& s : systems_) s->endFrame();
  drawing_ = true;
  inTick_ = false;
  retireSystems();
}

void Engine::runRerun(float dt) {
  Rerun r = std::move(rerun_);
  rerun_ = Rerun{};
  scenes_.pending_.reset();
  frozenForLoad_ = false;
  rerunning_ = true;
  r.restore();
  for (auto& s : systems_) s->rewound();
  for (int i = 0; i < r.ticks && !scenes_.pending_; ++i) {
    drawing_ = false;
    step(dt);
  }
  rerunning_ = false;
}

void Engine::tick(float realDt, bool draw) {
  const float dt = std::clamp(realDt, 0.0f, Time::kMaxFrameDt);
  inTick_ = true;
  if (rerun_.restore) {
    runRerun(dt);
    if (scenes_.pending_ && !loadHeld()) {
      // The rerun's last tick asked for it: the load takes this tick's place, as it would
      // have followed that tick straight.
      applyLoad(*scenes_.pending_);
      inTick_ = false;
      retireSystems();
      return;
    }
    if (scenes_.pending_ && leavingSceneFrozen()) frozenForLoad_ = true;
  }
  drawing_ = draw;
  if (held_) {
    heldTick(dt);
    return;
  }
  if (leavingSceneFrozen()) {
    // The scene has asked to be left and stands still under whatever holds the load; the
    // load goes ahead as soon as nothing holds it any more.
    frozenForLoad_ = true;
    heldTick(dt);
    if (scenes_.pending_ && !loadHeld()) {
      frozenForLoad_ = false;
      applyLoad(*scenes_.pending_);
    }
    return;
  }
  if (frozenForLoad_) {
    // Let go between ticks (a click on the card): the frozen scene takes no further step.
    frozenForLoad_ = false;
    if (scenes_.pending_ && !loadHeld()) applyLoad(*scenes_.pending_);
  }
  step(dt);
  drawing_ = true;
  inTick_ = false;
  retireSystems();
}

void Engine::step(float dt) {
  ticking_ = true;
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = dt;
  time_.unscaledTime_ += dt;
  for (auto& s : systems_) {
    if (rerunning_) {
      s->rerunFrame();
    } else {
      s->beginFrame(dt);
    }
  }
  input_.update(dt);
  for (auto& s : systems_) s->afterInput();

  time_.deltaTime_ = dt * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  scene_->runStarts();

  // 1. Fixed steps on scaled time; none run at time scale 0.
  time_.accumulator_ += time_.deltaTime_;
  const double fixed = time_.fixedDeltaTime_;
  while (time_.accumulator_ + 1e-9 >= fixed) {
    time_.accumulator_ -= fixed;
    time_.fixedTime_ += fixed;
    time_.inFixedStep_ = true;
    scene_->runFixedUpdate(time_.fixedDeltaTime_);
    time_.inFixedStep_ = false;
  }
  if (time_.accumulator_ < 0.0) time_.accumulator_ = 0.0;

  // 2-4. Frame updates, routines, late updates.
  scene_->runUpdate(time_.deltaTime_);
  scene_->resumeRoutines();
  scene_->runLateUpdate(time_.deltaTime_);

  // 5. Render, then the GUI pass.
  for (auto& s : systems_) s->render(*scene_);
  for (auto& s : systems_) s->beginGui(*scene_);
  scene_->runGui();
  for (auto& s : systems_) s->overlayGui(*scene_);
  for (auto& s : systems_) s->endGui(*scene_);

  // 6. Destroys and a pending scene load.
  scene_->processDestroys();
  ticking_ = false;
  // A tick played again leaves its load to the rerun's end (Engine::tick). A load held by a
  // system that stands the scene still is the last this scene does: the next tick takes no
  // further step of it, even when the hold lets go before then.
  if (scenes_.pending_ && !rerunning_) {
    if (!loadHeld()) {
      applyLoad(*scenes_.pending_);
    } else if (leavingSceneFrozen()) {
      frozenForLoad_ = true;
    }
  }
  for (auto& s : systems_) s->endFrame();
}

}  // namespace pa
