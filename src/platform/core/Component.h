#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks in the
// documented frame order; inactive objects and disabled components get no calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Collision.h"
#include "platform/core/Routine.h"

namespace pa {

class Collider;
class Engine;
class GameObject;
class Input;
class Random;
class Scene;
class Time;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;
  Random& random() const;
  Input& input() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Hooks. The four per-frame ones (update, lateUpdate, fixedUpdate, onGUI) do nothing by
  // default and tell the scene so when first called: a component that keeps the default one
  // is not visited in that phase again. An override therefore never calls the base's.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update();
  virtual void lateUpdate();
  virtual void fixedUpdate();
  virtual void onGUI();
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Routines end with their component and with their scene.
  void startRoutine(std::string name, Routine routine);
  void startRoutine(std::string name, const Steps& steps);
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;

  // Named operations that animation events and buttons call ("_eventPass", "Kickp1").
  void registerReceiver(std::string name, std::function<void()> fn);
  bool hasReceiver(std::string_view name) const;
  bool invoke(std::string_view name);

  void debugLog(std::string_view message) const;

 protected:
  // Copies are what a snapshot keeps of a component (SnapshotTypes): a copy takes the derived
  // class's state and none of the base's identity (owner, phase lists, receivers), and
  // assigning one back leaves that identity as it is.
  Component(const Component&) {}
  Component& operator=(const Component&) { return *this; }

  // For a component whose per-frame hooks change only what a picture shows (a spinner, a
  // camera rig): a run that draws no picture (Engine::picturesDrawn) does not call them, though
  // the component still starts. Call it from the constructor.
  void markPictureOnly() { pictureOnly_ = true; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  bool pictureOnly_ = false;
  std::uint8_t idle_ = 0;    // per-frame hooks found to be the empty default (Scene::Phase bits)
  std::uint8_t parked_ = 0;  // phase lists it left while not live or not drawn (Scene::Phase bits)
  std::uint64_t seq_ = 0;    // creation order within the scene
  std::vector<std::pair<std::string, std::function<void()>>> receivers_;
};

}  // namespace pa

#include "platform/core/GameObject.h"

namespace pa {
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
}  // namespace pa
