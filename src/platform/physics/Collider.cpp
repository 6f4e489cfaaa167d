/*
 * Enters a collider into its scene's physics world while it is enabled and takes it out on disable
 * or destruction; a non-null handle_ marks that there is something to remove.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

Collider::~Collider() {
  if (handle_ && world_) world_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().getComponent<Rigidbody>();
}

void Collider::onEnable() {
  inScene_ = true;
  world_ = &scene().system<PhysicsWorld>();
  world_->add(*this);
}

void Collider::onDisable() {
  inScene_ = false;
  if (handle_ && world_) world_->remove(*this);
}

}  // namespace pa
