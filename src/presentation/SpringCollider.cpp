#include "presentation/SpringCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

void SpringCollider::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Ball")) return;
  Rigidbody* body = collision.rigidbody ? collision.rigidbody : collision.gameObject->getComponent<Rigidbody>();
  if (body) body->addForce(transform().forward() * -kKick, ForceMode::Impulse);
}

}  // namespace pa
