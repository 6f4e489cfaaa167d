/*
 * A collision only records the ball's body; fixedUpdate delivers the kick and clears the record,
 * so it is applied once.
 */
#include "presentation/SpringCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

void SpringCollider::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Ball")) return;
  Rigidbody* body = collision.rigidbody ? collision.rigidbody : collision.gameObject->getComponent<Rigidbody>();
  if (!body) return;
  pending_ = body;
  waited_ = 0;
}

void SpringCollider::fixedUpdate() {
  if (!pending_) return;
  const vec3 out = transform().forward();
  // A positive dot product means the ball is still moving in; the fourth such step kicks anyway.
  if (glm::dot(pending_->velocity(), out) > 0.0f && ++waited_ < kMostSteps) return;
  pending_->addForce(out * -kKick, ForceMode::Impulse);
  pending_ = nullptr;
}

}  // namespace pa
