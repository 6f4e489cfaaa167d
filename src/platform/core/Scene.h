#pragma once
// The objects of the loaded scene, their components in creation order, the routines of the
// scene and its systems (physics world, animation, ...). Objects marked to survive loads
// stay when the next scene is built into the same Scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace pa {

class Engine;
class Scene;

// A per-scene service stepped by the engine after the components of each phase.
// Created on first use with `scene.system<T>()`; T is constructed from Scene&.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void fixedStep(float /*dt*/) {}   // after every fixedUpdate()
  virtual void update(float /*dt*/) {}      // after every update()
  virtual void lateUpdate(float /*dt*/) {}  // after every lateUpdate()
  virtual void onObjectDestroyed(GameObject& /*obj*/) {}
};

class Scene {
 public:
  explicit Scene(Engine& engine);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Scaled seconds since this scene was loaded.
  double timeSinceLoad() const;

  // Builds objects; their awake() (and onEnable()) run when the builder returns.
  void build(const std::function<void(Scene&)>& builder);
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Creates an object from a registered prefab factory; nullptr (logged once) when unknown.
  GameObject* instantiate(std::string_view prefab, const vec3& position, const quat& rotation = quat(1, 0, 0, 0),
                          GameObject* parent = nullptr);
  // Destroys at the end of the frame, or after `delay` scaled seconds; of several delayed
  // requests for one object the earliest deadline holds.
  void destroy(GameObject& obj, float delay = 0.0f);
  // Marks the object's root to survive scene loads.
  void dontDestroyOnLoad(GameObject& obj);

  // Searches over live objects. Tag and name searches see active objects only.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  template <class T>
  T& system() {
    auto it = systemIndex_.find(typeKey<T>());
    if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<T>(*this));
    systemIndex_[typeKey<T>()] = systems_.size() - 1;
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* findSystem() const {
    auto it = systemIndex_.find(typeKey<T>());
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
  }

  RoutineRunner& routines() { return routines_; }

  // The per-frame phases a component may sit out (see Component's hooks).
  static constexpr std::uint8_t kFixedUpdatePhase = 1;
  static constexpr std::uint8_t kUpdatePhase = 2;
  static constexpr std::uint8_t kLateUpdatePhase = 4;
  static constexpr std::uint8_t kGuiPhase = 8;

  // Frame phases, called by the engine.
  void flushAwake();
  void runStarts();
  void runFixedUpdate(float dt);
  void runUpdate(float dt);
  void runLateUpdate(float dt);
  void runGui();
  void resumeRoutines();
  void processDestroys();
  // Puts the picture-only components (Component::markPictureOnly) a run without pictures left
  // out back on their phase lists, once pictures are drawn again.
  void unparkPictureOnly();
  // Destroys everything not marked to survive, the routines of the destroyed and every system.
  void unload();
  void setIdentity(std::string name, int buildIndex, double loadTime);
  bool building() const { return building_ > 0; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Snapshot;
  void registerComponent(Component* c);
  void activate(Component* c);
  void deactivate(Component* c);
  void markDestroyed(GameObject& obj);
  void destroyNow(std::vector<GameObject*> doomed);
  // One phase's components in creation order, and where a pass over it stands.
  struct PhaseList {
    std::vector<Component*> items;
    static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
    std::size_t cursor = kIdle;  // index being visited during a pass
    std::size_t end = 0;         // a pass visits the items before this
  };
  // Visits the live, started components of one phase's list in creation order. Afterwards
  // drops those whose hook turned out to be the empty default, and parks those that are not
  // live (hidden objects, disabled components) until they are live again, and the
  // picture-only ones while no picture is drawn.
  template <class Fn>
  void forEachLive(PhaseList& list, std::uint8_t phase, Fn&& fn);
  // Puts a component that became live back on the phase lists it was parked off, in its place.
  void unpark(Component* c);

  Engine* engine_;
  std::string name_;
  int buildIndex_ = -1;
  double loadTime_ = 0.0;
  int building_ = 0;
  RoutineRunner routines_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<const void*, std::size_t> systemIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> order_;
  // Per phase (fixed, update, late, GUI), the live components that may still have something to
  // do in it.
  PhaseList phases_[4];
  std::uint64_t nextSeq_ = 0;
  std::uint64_t nextSerial_ = 1;  // objects' creation numbers (GameObject::serial)
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  bool startsDue_ = false;  // a waiting component became live since the last runStarts
  std::vector<GameObject*> pendingDestroy_;
  struct Timed {
    GameObject* obj;
    double deadline;  // on the scaled frame clock
  };
  std::vector<Timed> timedDestroy_;
};

}  // namespace pa
