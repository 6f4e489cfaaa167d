/*
 * Keeps a body's settings and motion, and hands the motion to Bullet while a built dynamic body
 * exists. Changed settings raise the revision that asks for a rebuild, while velocities go
 * straight to the live body or wait in the fields until there is one. Continuous forces and
 * torques gather for the next step; other pushes alter velocity at once. Angular changes end in
 * one shared clamp.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace pa {

namespace {
// Null without a handle, before the body is built, and for static or kinematic motion; callers
// then fall back on the stored fields.
btRigidBody* dynamicBody(ColliderHandle* h) {
  return h && h->built && h->motion == Motion::Dynamic ? h->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (handle_) {
    // The handle can outlive this component, so its back pointer is cleared to keep it from
    // dangling.
    handle_->rigidbody = nullptr;
    handle_->forceRebuild = true;
  }
}

void Rigidbody::onEnable() {
  scene().system<PhysicsWorld>().bodyChanged(gameObject());
}

void Rigidbody::onDisable() {
  // The lookup may yield no world, and then nobody needs telling.
  if (auto* w = scene().findSystem<PhysicsWorld>()) w->bodyChanged(gameObject());
}

void Rigidbody::setMass(float m) {
  // The floor keeps the division by mass in addForce finite, and Bullet treats zero mass as
  // static.
  change(mass_, std::max(m, 1e-6f));
}
void Rigidbody::setDrag(float d) {
  change(drag_, std::max(d, 0.0f));
}
void Rigidbody::setAngularDrag(float d) {
  change(angularDrag_, std::max(d, 0.0f));
}
void Rigidbody::setUseGravity(bool g) {
  change(useGravity_, g);
}
void Rigidbody::setKinematic(bool k) {
  change(isKinematic_, k);
}

void Rigidbody::setMaxAngularVelocity(float w) {
  // Leaves the revision alone: the cap is applied to the velocity directly, so no rebuild is
  // requested.
  maxAngularVelocity_ = std::max(w, 0.0f);
  clampAngular();
}

void Rigidbody::setContinuousCollision(bool on) {
  change(continuous_, on);
}

vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = dynamicBody(handle_)) return toGlm(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const vec3& v) {
  velocity_ = v;
  if (btRigidBody* b = dynamicBody(handle_)) {
    b->setLinearVelocity(toBt(v));
    // Only a non-zero velocity wakes the body, so zeroing a sleeping one leaves it asleep.
    if (glm::dot(v, v) > 0.0f) b->activate(true);
  }
}

vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = dynamicBody(handle_)) return toGlm(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = dynamicBody(handle_)) {
    b->setAngularVelocity(toBt(w));
    if (glm::dot(w, w) > 0.0f) b->activate(true);
  }
  clampAngular();
}

vec3 Rigidbody::position() const {
  return transform().position();
}
void Rigidbody::setPosition(const vec3& p) {
  transform().setPosition(p);
}
quat Rigidbody::rotation() const {
  return transform().rotation();
}
void Rigidbody::setRotation(const quat& q) {
  transform().setRotation(q);
}

void Rigidbody::addForce(const vec3& f, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      return;
    case ForceMode::Acceleration:
      // Scaled by mass so the result does not depend on it: 3 on a mass of 2 adds a force of 6.
      force_ += f * mass_;
      return;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // An impulse of 10 on a mass of 2 changes the velocity by 5.
      const vec3 dv = mode == ForceMode::Impulse ? f / mass_ : f;
      if (btRigidBody* b = dynamicBody(handle_)) {
        b->setLinearVelocity(b->getLinearVelocity() + toBt(dv));
        b->activate(true);
      } else {
        velocity_ += dv;
      }
      return;
    }
  }
}

void Rigidbody::addTorque(const vec3& t, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* b = dynamicBody(handle_);
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      return;
    case ForceMode::Impulse:
      if (b) {
        b->applyTorqueImpulse(toBt(t));
        b->activate(true);
      } else {
        torqueImpulse_ += t;  // the inertia is known once the body is built
      }
      break;
    case ForceMode::VelocityChange:
    case ForceMode::Acceleration: {
      // Acceleration is turned into one fixed step's worth of velocity: 10 with a step of 0.02
      // adds 0.2.
      const vec3 dw = mode == ForceMode::VelocityChange ? t : t * time().fixedDeltaTime();
      if (b) {
        b->setAngularVelocity(b->getAngularVelocity() + toBt(dw));
        b->activate(true);
      } else {
        angularVelocity_ += dw;
      }
      break;
    }
  }
  clampAngular();
}

void Rigidbody::clampAngular() {
  auto clamp = [this](vec3 w) {
    const float len = glm::length(w);
    // Scales the vector and keeps its axis: (0, 6, 8) has length 10, so a cap of 7 gives (0, 4.2,
    // 5.6). The second test avoids dividing by zero.
    return len > maxAngularVelocity_ && len > 0.0f ? w * (maxAngularVelocity_ / len) : w;
  };
  angularVelocity_ = clamp(angularVelocity_);
  if (btRigidBody* b = dynamicBody(handle_)) b->setAngularVelocity(toBt(clamp(toGlm(b->getAngularVelocity()))));
}

void Rigidbody::sleep() {
  velocity_ = vec3(0.0f);
  angularVelocity_ = vec3(0.0f);
  // Gathered pushes are dropped too, or they would still be waiting for the next step.
  force_ = torque_ = torqueImpulse_ = vec3(0.0f);
  if (btRigidBody* b = dynamicBody(handle_)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  } else {
    sleepRequested_ = true;  // taken by the body when it is built
  }
}

void Rigidbody::wakeUp() {
  sleepRequested_ = false;
  if (btRigidBody* b = dynamicBody(handle_)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
  if (btRigidBody* b = dynamicBody(handle_)) return b->getActivationState() == ISLAND_SLEEPING;
  // With no dynamic body, a pending sleep request counts as sleeping, except on a kinematic body.
  return !isKinematic_ && sleepRequested_;
}

}  // namespace pa
