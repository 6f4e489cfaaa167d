#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace pa {

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
  routines_.clear();
  for (auto& o : objects_) o->destroyed_ = true;
  // Children before parents is not needed: destructors never walk the hierarchy.
  objects_.clear();
  systems_.clear();
}

double Scene::timeSinceLoad() const {
  return engine_->time().frameTime() - loadTime_;
}

void Scene::setIdentity(std::string name, int buildIndex, double loadTime) {
  name_ = std::move(name);
  buildIndex_ = buildIndex;
  loadTime_ = loadTime;
}

void Scene::build(const std::function<void(Scene&)>& builder) {
  ++building_;
  builder(*this);
  --building_;
  if (building_ == 0) flushAwake();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& obj = *objects_.back();
  obj.serial_ = nextSerial_++;
  if (parent) {
    obj.transform().setParent(&parent->transform(), false);
    // A child of an object on its way out goes with it.
    if (parent->destroyed_) markDestroyed(obj);
  }
  return obj;
}

GameObject* Scene::instantiate(std::string_view prefab, const vec3& position, const quat& rotation,
                               GameObject* parent) {
  const auto* factory = engine_->prefabs().find(prefab);
  if (!factory) {
    engine_->log().debugOnce("missing resource: " + std::string(prefab));
    return nullptr;
  }
  ++building_;
  GameObject& root = createObject(std::string(prefab), parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  (*factory)(root);
  --building_;
  if (building_ == 0) flushAwake();
  return &root;
}

void Scene::destroy(GameObject& obj, float delay) {
  if (obj.destroyed_) return;
  if (delay > 0.0f) {
    // One timer per object and the earliest request wins, so asking again every frame (as a
    // skid mark does) neither grows the list nor puts the end off.
    const double deadline = engine_->time().frameTime() + delay;
    for (Timed& t : timedDestroy_) {
      if (t.obj == &obj) {
        t.deadline = std::min(t.deadline, deadline);
        return;
      }
    }
    timedDestroy_.push_back({&obj, deadline});
  } else {
    markDestroyed(obj);
  }
}

void Scene::dontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent()) root = root->parent();
  root->persistent_ = true;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

GameObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

void Scene::registerComponent(Component* c) {
  order_.push_back(c);
  c->seq_ = nextSeq_++;
  for (PhaseList& list : phases_) list.items.push_back(c);
  if (building_ > 0) {
    pendingAwake_.push_back(c);
  } else if (c->owner_->activeInHierarchy()) {
    activate(c);
  }
}

void Scene::activate(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  if (c->enabled_ && !c->live_ && c->owner_->activeInHierarchy() && !c->owner_->destroyed_) {
    c->live_ = true;
    if (c->parked_) unpark(c);
    c->onEnable();
    if (!c->started_) {
      startsDue_ = true;
      if (std::find(pendingStart_.begin(), pendingStart_.end(), c) == pendingStart_.end()) pendingStart_.push_back(c);
    }
  }
}

void Scene::deactivate(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  c->onDisable();
  // Hiding the object ends its components' routines; disabling one component does not.
  if (!c->owner_->activeInHierarchy()) routines_.stopAll(c);
}

void Scene::flushAwake() {
  // awake() may create objects; those register straight away since we are not building.
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  for (Component* c : pending) {
    if (!c->owner_->destroyed_ && c->owner_->activeInHierarchy()) activate(c);
  }
}

void Scene::runStarts() {
  flushAwake();
  // Only a component made live since the last pass can start; the others still wait.
  if (!startsDue_) return;
  startsDue_ = false;
  std::vector<Component*> waiting;
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || c->owner_->destroyed_) continue;
    if (c->live_) {
      c->started_ = true;
      c->start();
    } else {
      waiting.push_back(c);
    }
  }
  pendingStart_.swap(waiting);
}

template <class Fn>
void Scene::forEachLive(PhaseList& list, std::uint8_t phase, Fn&& fn) {
  // Components added during the pass wait for the next frame (they have not started); one put
  // back on the list during the pass is visited if its place is still ahead.
  bool prune = false;
  const bool undrawn = !engine_->picturesDrawn();
  list.end = list.items.size();
  for (list.cursor = 0; list.cursor < list.end; ++list.cursor) {
    Component* c = list.items[list.cursor];
    if (c->owner_->destroyed_) continue;
    if (undrawn && c->pictureOnly_) {
      prune = true;
      continue;
    }
    if (c->started_ && c->live_) {
      fn(c);
      prune = prune || (c->idle_ & phase);
    } else {
      prune = prune || !c->live_;
    }
  }
  list.cursor = PhaseList::kIdle;
  // Destroyed components leave the list at the end of the frame, so every pointer in it is
  // still good here.
  if (!prune) return;
  std::erase_if(list.items, [phase, undrawn](Component* c) {
    if (c->idle_ & phase) return true;
    if (c->owner_->destroyed_) return false;
    if (c->live_ && !(undrawn && c->pictureOnly_)) return false;
    c->parked_ |= phase;
    return true;
  });
}

void Scene::unpark(Component* c) {
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint8_t phase = static_cast<std::uint8_t>(1u << k);
    if (!(c->parked_ & phase)) continue;
    PhaseList& list = phases_[k];
    const auto at = std::lower_bound(list.items.begin(), list.items.end(), c,
                                     [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
    const std::size_t pos = static_cast<std::size_t>(at - list.items.begin());
    list.items.insert(at, c);
    if (list.cursor != PhaseList::kIdle) {
      // It was created before the pass began, so it belongs to the part the pass visits.
      if (pos <= list.cursor) ++list.cursor;
      ++list.end;
    }
  }
  c->parked_ = 0;
}

void Scene::unparkPictureOnly() {
  for (Component* c : order_) {
    if (c->pictureOnly_ && c->parked_ && c->live_ && !c->owner_->destroyed_) unpark(c);
  }
}

void Scene::runFixedUpdate(float dt) {
  flushAwake();
  forEachLive(phases_[0], kFixedUpdatePhase, [](Component* c) { c->fixedUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(dt);
}

void Scene::runUpdate(float dt) {
  runStarts();
  forEachLive(phases_[1], kUpdatePhase, [](Component* c) { c->update(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->update(dt);
}

void Scene::resumeRoutines() {
  flushAwake();
  routines_.resume(engine_->time());
}

void Scene::runLateUpdate(float dt) {
  flushAwake();
  forEachLive(phases_[2], kLateUpdatePhase, [](Component* c) { c->lateUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate(dt);
}

void Scene::runGui() {
  const std::function<void()>& hook = engine_->guiComponentHook();
  forEachLive(phases_[3], kGuiPhase, [&hook](Component* c) {
    if (hook) hook();
    c->onGUI();
  });
}

void Scene::markDestroyed(GameObject& obj) {
  if (obj.destroyed_) return;
  obj.destroyed_ = true;
  pendingDestroy_.push_back(&obj);
  for (Transform* t : obj.transform().children()) markDestroyed(t->gameObject());
}

void Scene::processDestroys() {
  // The same tolerance as routine waits, so a 1 s delay at 60 fps ends on frame 60.
  const double now = engine_->time().frameTime() + 1e-6;
  for (auto& t : timedDestroy_) {
    if (!t.obj->destroyed_ && t.deadline <= now) markDestroyed(*t.obj);
  }
  std::erase_if(timedDestroy_, [](const Timed& t) { return t.obj->destroyed_; });
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> doomed;
    doomed.swap(pendingDestroy_);
    destroyNow(std::move(doomed));
  }
}

void Scene::destroyNow(std::vector<GameObject*> doomed) {
  for (GameObject* obj : doomed) obj->reaped_ = true;
  for (GameObject* obj : doomed) {
    // By index: a callback may add components to the object; those go without callbacks.
    const std::size_t count = obj->components_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = obj->components_[i].get();
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
      if (c->awoken_) c->onDestroy();
      routines_.stopAll(c);
    }
    for (auto& s : systems_) s->onObjectDestroyed(*obj);
  }
  // Objects destroyed by those callbacks wait for the next pass with their own callbacks.
  auto reapedComponent = [](Component* c) { return c->owner_->reaped_; };
  std::erase_if(order_, reapedComponent);
  for (PhaseList& list : phases_) std::erase_if(list.items, reapedComponent);
  std::erase_if(pendingAwake_, reapedComponent);
  std::erase_if(pendingStart_, reapedComponent);
  std::erase_if(timedDestroy_, [](const Timed& t) { return t.obj->reaped_; });
  for (GameObject* obj : doomed) {
    Transform* p = obj->transform().parent();
    if (p && !p->gameObject().reaped_) std::erase(p->children_, &obj->transform());
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->reaped_; });
}

void Scene::unload() {
  std::vector<GameObject*> doomed;
  for (auto& o : objects_) {
    const GameObject* root = o.get();
    while (root->parent()) root = root->parent();
    if (!root->persistent_ && !o->destroyed_) {
      o->destroyed_ = true;
      doomed.push_back(o.get());
    }
  }
  for (GameObject* p : pendingDestroy_) {
    if (std::find(doomed.begin(), doomed.end(), p) == doomed.end()) doomed.push_back(p);
  }
  pendingDestroy_.clear();
  destroyNow(std::move(doomed));
  processDestroys();
  systems_.clear();
  systemIndex_.clear();
}

}  // namespace pa
