// Bodies: one Bullet body per collider, rebuilt when its collider, body, layer or scale changes,
// and moved to where game code put its object before each step.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace pa {

int PhysicsWorld::Impl::layerIndex(std::string_view name) {
  for (std::size_t i = 0; i < layerNames.size(); ++i) {
    if (layerNames[i] == name) return static_cast<int>(i);
  }
  if (layerNames.size() >= kMaxLayers) {
    scene.engine().log().debugOnce("physics: too many layers, sharing the last one");
    return kMaxLayers - 1;
  }
  layerNames.emplace_back(name);
  layerMasks.push_back(~std::uint64_t{0});
  return static_cast<int>(layerNames.size() - 1);
}

int PhysicsWorld::Impl::findLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layerNames.size(); ++i) {
    if (layerNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(ColliderHandle& h, const vec3& s) {
  const Collider& c = *h.collider;
  const float tiny = 1e-4f;
  switch (c.kind()) {
    case Collider::Kind::Sphere: {
      const float r = std::max(static_cast<const SphereCollider&>(c).radius() * std::max({s.x, s.y, s.z}), tiny);
      h.sweepRadius = r;
      return std::make_unique<btSphereShape>(r);
    }
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = cap.direction();
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const float r = std::max(cap.radius() * across, tiny);
      const float cylinder = std::max(cap.height() * s[axis] - 2.0f * r, 0.0f);
      h.sweepRadius = r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case Collider::Kind::Box: {
      const vec3 half = glm::max(static_cast<const BoxCollider&>(c).size() * s * 0.5f, vec3(tiny));
      h.sweepRadius = std::min({half.x, half.y, half.z});
      return std::make_unique<btBoxShape>(toBt(half));
    }
    case Collider::Kind::Plane:
      h.sweepRadius = 0.0f;
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
  }
  return nullptr;
}

// The Rigidbody of an object goes to its first attached non-trigger collider, or to its first
// attached collider when all are triggers.
bool PhysicsWorld::Impl::carriesBody(const ColliderHandle& h) {
  const Collider* first = nullptr;
  for (Collider* c : h.object->getComponents<Collider>()) {
    if (!c->attached() || c->kind() == Collider::Kind::Plane) continue;
    if (!c->isTrigger()) return c == h.collider;
    if (!first) first = c;
  }
  return first == h.collider;
}

void PhysicsWorld::Impl::releaseBody(ColliderHandle& h) {
  if (!h.body) return;
  if (h.rigidbody && h.motion == Motion::Dynamic) {
    h.rigidbody->velocity_ = toGlm(h.body->getLinearVelocity());
    h.rigidbody->angularVelocity_ = toGlm(h.body->getAngularVelocity());
  }
  world.removeRigidBody(h.body.get());
  h.body.reset();
}

void PhysicsWorld::Impl::build(ColliderHandle& h) {
  Collider& c = *h.collider;
  GameObject& o = *h.object;
  Rigidbody* previous = h.rigidbody;
  releaseBody(h);
  if (previous && previous->handle_ == &h) previous->handle_ = nullptr;
  h.rigidbody = nullptr;

  Rigidbody* rb = o.getComponent<Rigidbody>();
  if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
  const bool primary = rb && c.kind() != Collider::Kind::Plane && carriesBody(h);
  h.motion = Motion::Static;
  if (rb && c.kind() != Collider::Kind::Plane) {
    h.motion = primary && !rb->isKinematic() ? Motion::Dynamic : Motion::Kinematic;
  } else if (h.followsParent && c.kind() != Collider::Kind::Plane) {
    h.motion = Motion::Kinematic;
  }
  if (primary) {
    h.rigidbody = rb;
    rb->handle_ = &h;
    h.bodyRevision = rb->revision();
    if (h.motion == Motion::Kinematic) {
      rb->velocity_ = rb->angularVelocity_ = vec3(0.0f);
      rb->force_ = rb->torque_ = rb->torqueImpulse_ = vec3(0.0f);
    }
  }

  const Transform& t = o.transform();
  const vec3 scale = glm::abs(t.lossyScale());
  h.builtScale = t.lossyScale();
  h.shape = makeShape(h, scale);
  h.offset = btTransform(btQuaternion::getIdentity(), toBt(c.center() * scale));
  h.trigger = c.isTrigger();
  h.colliderRevision = c.revision();
  h.layerName = o.layer();
  h.layer = layerIndex(h.layerName);
  h.lastPos = t.position();
  h.lastRot = t.rotation();
  // A rebuilt collider keeps where its last step began, so the step after the rebuild still
  // reports how fast it moved.
  if (!h.built) h.stepStartPos = h.lastPos;

  const float mass = h.motion == Motion::Dynamic ? rb->mass() : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) h.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, h.shape.get(), inertia);
  info.m_startWorldTransform = poseOf(h.lastPos, h.lastRot) * h.offset;
  info.m_friction = c.friction();
  info.m_restitution = c.bounciness();
  h.body = std::make_unique<btRigidBody>(info);
  h.body->setUserPointer(&h);
  int flags = h.body->getCollisionFlags();
  if (h.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (h.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  h.body->setCollisionFlags(flags);
  if (h.motion == Motion::Kinematic) h.body->forceActivationState(DISABLE_DEACTIVATION);
  if (h.motion == Motion::Dynamic) {
    h.body->setDamping(damping(rb->drag(), fixedDt()), damping(rb->angularDrag(), fixedDt()));
    if (!rb->useGravity()) h.body->setFlags(h.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb->continuousCollision() && h.sweepRadius > 0.0f) {
      h.body->setCcdMotionThreshold(h.sweepRadius * 0.5f);
      h.body->setCcdSweptSphereRadius(h.sweepRadius * 0.9f);
    }
    h.body->setLinearVelocity(toBt(rb->velocity_));
    h.body->setAngularVelocity(toBt(rb->angularVelocity_));
    if (rb->torqueImpulse_ != vec3(0.0f)) {
      // Needs the inertia of the shape, so it waited for the body.
      h.body->applyTorqueImpulse(toBt(rb->torqueImpulse_));
      rb->torqueImpulse_ = vec3(0.0f);
    }
  }
  addToWorld(h);
  if (h.motion == Motion::Dynamic && rb->sleepRequested_) {
    h.body->setActivationState(ISLAND_SLEEPING);
    rb->sleepRequested_ = false;
  }
  h.built = true;
  h.forceRebuild = false;
  if (h.motion == Motion::Dynamic) rb->clampAngular();
}

bool PhysicsWorld::Impl::needsBuild(const ColliderHandle& h) const {
  if (!h.built || h.forceRebuild || h.colliderRevision != h.collider->revision()) return true;
  if (h.rigidbody && h.rigidbody->revision() != h.bodyRevision) return true;
  const GameObject& o = *h.object;
  return o.layer() != h.layerName || o.transform().lossyScale() != h.builtScale;
}

// Brings Bullet up to date with the scene: rebuilds changed colliders and moves everything
// that game code moved. `stepping` also prepares the velocities a step reports.
void PhysicsWorld::Impl::sync(float dt, bool stepping) {
  bool rebuilt = false;
  for (auto& h : handles) {
    if (!needsBuild(*h)) continue;
    // Siblings may trade the body between them: rebuild the whole object.
    for (auto& s : handles) {
      if (s->object == h->object) s->forceRebuild = true;
    }
    rebuilt = true;
  }
  if (rebuilt) {
    for (auto& h : handles) {
      if (h->forceRebuild) build(*h);
    }
  }
  if (filtersDirty) {
    // Pairs already found ignore a new filter: re-enter every body.
    for (auto& h : handles) {
      world.removeRigidBody(h->body.get());
      addToWorld(*h);
    }
    filtersDirty = false;
  }
  for (auto& hp : handles) {
    ColliderHandle& h = *hp;
    const Transform& t = h.object->transform();
    const vec3 p = t.position();
    const quat q = t.rotation();
    if (h.motion == Motion::Static && h.object->parent() && !h.followsParent &&
        h.collider->kind() != Collider::Kind::Plane && (p != h.lastPos || q != h.lastRot)) {
      // Moved with its parent: a static body would pass through sleeping bodies and miss static
      // triggers, so from now on it is a kinematic body following the transform.
      h.followsParent = true;
      build(h);
    }
    btRigidBody& body = *h.body;
    if (h.motion == Motion::Dynamic) {
      // The placement, not the transform's version: a parent moving moves the body too.
      if (p != h.lastPos || q != h.lastRot) {
        const btTransform pose = poseOf(p, q) * h.offset;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        // The world inertia follows the placement, as after a step: it is then a function of
        // the placement alone, which a snapshot holds.
        body.updateInertiaTensor();
        body.activate(true);
        h.lastPos = p;
        h.lastRot = q;
      }
      if (stepping) h.stepStartPos = p;
      if (stepping && h.rigidbody) {
        Rigidbody& rb = *h.rigidbody;
        if (rb.force_ != vec3(0.0f) || rb.torque_ != vec3(0.0f)) {
          body.applyCentralForce(toBt(rb.force_));
          body.applyTorque(toBt(rb.torque_));
          body.activate(true);
          rb.force_ = rb.torque_ = vec3(0.0f);
        }
        h.stepVelocity = toGlm(body.getLinearVelocity());
        h.sweepFrom = body.getWorldTransform().getOrigin();
      }
      continue;
    }
    if (p != h.lastPos || q != h.lastRot) {
      body.setWorldTransform(poseOf(p, q) * h.offset);
      if (h.motion == Motion::Static) {
        body.setInterpolationWorldTransform(body.getWorldTransform());
        world.updateSingleAabb(&body);
      }
      h.lastPos = p;
      h.lastRot = q;
    }
    if (stepping) {
      h.stepVelocity = h.motion == Motion::Kinematic && dt > 0.0f ? (p - h.stepStartPos) / dt : vec3(0.0f);
      h.stepStartPos = p;
    }
  }
}

void PhysicsWorld::Impl::clearSteppedManifolds() {
  btBroadphasePairArray& live = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < live.size(); ++i) {
    btCollisionAlgorithm* algorithm = live[i].m_algorithm;
    if (!algorithm) continue;
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    for (int k = 0; k < manifolds.size(); ++k) {
      btPersistentManifold* m = manifolds[k];
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (m->getNumContacts() == 0) continue;
      if (a->isActive() || b->isActive() || relatedHandles(a, b)) m->clearManifold();
    }
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& hp : handles) {
    ColliderHandle& h = *hp;
    if (h.motion != Motion::Dynamic || !h.rigidbody || !h.body->isActive()) continue;
    h.rigidbody->clampAngular();
    const btTransform pose = h.body->getWorldTransform() * h.offset.inverse();
    Transform& t = h.object->transform();
    t.setPosition(toGlm(pose.getOrigin()));
    t.setRotation(glm::normalize(toGlm(pose.getRotation())));
    // Read back, so rounding through a parent's frame does not count as a move by game code.
    h.lastPos = t.position();
    h.lastRot = t.rotation();
  }
}

}  // namespace pa
