/*
 * Gives components their default behaviour and forwards their requests to the owner's scene and,
 * through it, to the engine. Apart from the destructor and isActiveAndEnabled, the accessors and
 * routine calls dereference owner_ unchecked, so a component must be attached before it uses them.
 * Receivers stay in the component itself as a list searched by name.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace pa {

Component::~Component() {
  // A copy has no owner, because the copy constructor leaves the base's fields at their defaults,
  // so destroying it stops no routines.
  if (owner_) owner_->scene().routines().stopAll(this);
}

void Component::update() {
  // Only this default body sets the bit; an override that called it would mark its own hook as
  // idle.
  idle_ |= Scene::kUpdatePhase;
}
void Component::lateUpdate() {
  idle_ |= Scene::kLateUpdatePhase;
}
void Component::fixedUpdate() {
  idle_ |= Scene::kFixedUpdatePhase;
}
void Component::onGUI() {
  idle_ |= Scene::kGuiPhase;
}

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}
const Time& Component::time() const {
  return engine().time();
}
Random& Component::random() const {
  return engine().random();
}
Input& Component::input() const {
  return engine().input();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before awake, on an inactive object or on a destroyed one, only the flag changes. It is stored
  // first, so code run by activate or deactivate already sees the new value.
  if (!awoken_ || !owner_->activeInHierarchy() || owner_->isDestroyed()) return;
  if (enabled) {
    scene().activate(this);
  } else {
    scene().deactivate(this);
  }
}

void Component::startRoutine(std::string name, const Steps& steps) {
  scene().routines().start(this, std::move(name), steps, time());
}

void Component::startRoutine(std::string name, Routine routine) {
  scene().routines().start(this, std::move(name), std::move(routine), time());
}

void Component::stopRoutine(std::string_view name) {
  scene().routines().stop(this, name);
}
void Component::stopAllRoutines() {
  scene().routines().stopAll(this);
}
bool Component::isRoutineRunning(std::string_view name) const {
  return owner_->scene().routines().isRunning(this, name);
}

void Component::registerReceiver(std::string name, std::function<void()> fn) {
  for (auto& r : receivers_) {
    // Registering a name again replaces its function in place, so names stay unique and the first
    // match in invoke is the only one.
    if (r.first == name) {
      r.second = std::move(fn);
      return;
    }
  }
  receivers_.emplace_back(std::move(name), std::move(fn));
}

bool Component::hasReceiver(std::string_view name) const {
  return std::any_of(receivers_.begin(), receivers_.end(), [&](const auto& r) { return r.first == name; });
}

bool Component::invoke(std::string_view name) {
  for (auto& r : receivers_) {
    if (r.first == name) {
      // A copy: the operation may register receivers and move the list under its own feet.
      const std::function<void()> fn = r.second;
      // An empty function is skipped but still counts as found, so invoke returns true for it.
      if (fn) fn();
      return true;
    }
  }
  return false;
}

void Component::debugLog(std::string_view message) const {
  engine().log().debug(message);
}

}  // namespace pa
