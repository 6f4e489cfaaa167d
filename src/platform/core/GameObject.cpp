#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace pa {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Components go first, while the transform and the scene they may reach are still whole.
  lookups_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().active_) return false;
  }
  return true;
}

GameObject* GameObject::parent() const {
  return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(transform_.children().size());
  for (Transform* c : transform_.children()) out.push_back(&c->gameObject());
  return out;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  const bool wasActive = activeInHierarchy();
  transform_.setParent(parent ? &parent->transform_ : nullptr, worldPositionStays);
  if (transform_.parent() && parent->destroyed_) scene_->markDestroyed(*this);
  propagateActive(wasActive);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (Transform* c : transform_.children()) {
    GameObject& g = c->gameObject();
    if (g.name_ == name) return &g;
    if (GameObject* found = g.findChild(name)) return found;
  }
  return nullptr;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  const bool wasActive = activeInHierarchy();
  active_ = active;
  propagateActive(wasActive);
}

void GameObject::propagateActive(bool wasActive) {
  const bool nowActive = activeInHierarchy();
  if (wasActive == nowActive || destroyed_) return;
  // By index: an awake() may add components, which activate themselves as they register.
  // While a scene is being built, components not yet woken wait for the builder to finish.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    if (scene_->building() && !c->awoken_) continue;
    if (nowActive) {
      scene_->activate(c);
    } else {
      scene_->deactivate(c);
    }
  }
  // Children whose own flag is off stay inactive either way.
  for (Transform* t : transform_.children()) {
    GameObject& child = t->gameObject();
    if (child.active_) child.propagateActive(wasActive);
  }
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  lookups_.clear();  // a type asked for before may be this one
  scene_->registerComponent(raw);
}

}  // namespace pa
