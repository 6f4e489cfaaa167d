#pragma once
// Base of every collision shape on a scene object. A collider without a Rigidbody on its object
// is static until its parent moves it, and from then on a kinematic body following its
// transform; with a Rigidbody it moves with that body. Every change is picked up at the next
// physics step.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class PhysicsWorld;
class Rigidbody;
struct ColliderHandle;

class Collider : public Component {
 public:
  enum class Kind : std::int32_t { Sphere, Capsule, Box, Plane };

  ~Collider() override;

  Kind kind() const { return kind_; }

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) { change(isTrigger_, trigger); }
  // Offset of the shape from the object's origin, in the object's own axes.
  const vec3& center() const { return center_; }
  void setCenter(const vec3& c) { change(center_, c); }
  // Surfaces combine by product, so a value of 1 on a wall defers to what the ball carries.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b) { change(bounciness_, b); }
  float friction() const { return friction_; }
  void setFriction(float f) { change(friction_, f); }

  // The body this collider moves with: the Rigidbody on the same object, if any.
  Rigidbody* attachedRigidbody() const;
  // True once the collider is part of its scene's physics world.
  bool attached() const { return handle_ != nullptr; }
  // Grows on every change of shape, centre or flags.
  std::uint32_t revision() const { return revision_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  // A snapshot's copy: the shape's settings, not its place in the physics world.
  Collider(const Collider& o) : Component(o) { copyState(o); }
  Collider& operator=(const Collider& o) {
    copyState(o);
    return *this;
  }
  template <class T>
  void change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ++revision_;
  }

 private:
  friend class PhysicsWorld;
  void copyState(const Collider& o) {
    kind_ = o.kind_;
    isTrigger_ = o.isTrigger_;
    center_ = o.center_;
    bounciness_ = o.bounciness_;
    friction_ = o.friction_;
    revision_ = o.revision_;
  }
  Kind kind_;
  bool isTrigger_ = false;
  vec3 center_{0.0f};
  float bounciness_ = 0.0f;
  float friction_ = 0.6f;
  std::uint32_t revision_ = 0;
  bool inScene_ = false;  // between onEnable and onDisable
  PhysicsWorld* world_ = nullptr;
  ColliderHandle* handle_ = nullptr;
  std::uint64_t physicsId_ = 0;  // given by the first world it joins, kept for the scene's life
};

}  // namespace pa
