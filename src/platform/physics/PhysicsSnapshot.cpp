// Snapshots of the world: every collider's bookkeeping and its body's motion, and the pairs
// touching after the last step (so the next step's enter, stay and exit reports come out alike).
#include "platform/physics/internal/PhysicsWorldImpl.h"

namespace pa {

struct PhysicsWorld::Kept {
  struct Body {
    std::uint64_t id = 0;
    Motion motion = Motion::Static;
    bool built = false;
    bool forceRebuild = false;
    bool followsParent = false;
    std::uint32_t colliderRevision = 0;
    std::uint32_t bodyRevision = 0;
    vec3 lastPos{0.0f};
    quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 stepStartPos{0.0f};
    vec3 stepVelocity{0.0f};
    btVector3 sweepFrom{0, 0, 0};
    bool hasBody = false;
    btTransform pose = btTransform::getIdentity();
    btTransform interpolationPose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    btVector3 interpolationLinear{0, 0, 0}, interpolationAngular{0, 0, 0};
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    int activation = 0;
    btScalar deactivationTime = 0;
    btScalar hitFraction = 1;
  };
  std::vector<Body> bodies;
  std::vector<Pair> pairs;
  std::vector<ContactPoint> points;
};

void PhysicsWorld::KeptDeleter::operator()(Kept* k) const {
  delete k;
}

PhysicsWorld::KeptPtr PhysicsWorld::keep(KeptPtr reuse) const {
  const Impl& m = *impl_;
  KeptPtr k = reuse ? std::move(reuse) : KeptPtr(new Kept);
  k->bodies.resize(m.handles.size());
  for (std::size_t i = 0; i < m.handles.size(); ++i) {
    const ColliderHandle& h = *m.handles[i];
    Kept::Body& b = k->bodies[i];
    b.id = h.id;
    b.motion = h.motion;
    b.built = h.built;
    b.forceRebuild = h.forceRebuild;
    b.followsParent = h.followsParent;
    b.colliderRevision = h.colliderRevision;
    b.bodyRevision = h.bodyRevision;
    b.lastPos = h.lastPos;
    b.lastRot = h.lastRot;
    b.stepStartPos = h.stepStartPos;
    b.stepVelocity = h.stepVelocity;
    b.sweepFrom = h.sweepFrom;
    b.hasBody = h.body != nullptr;
    if (!b.hasBody) continue;
    const btRigidBody& body = *h.body;
    b.pose = body.getWorldTransform();
    b.interpolationPose = body.getInterpolationWorldTransform();
    b.linear = body.getLinearVelocity();
    b.angular = body.getAngularVelocity();
    b.interpolationLinear = body.getInterpolationLinearVelocity();
    b.interpolationAngular = body.getInterpolationAngularVelocity();
    b.force = body.getTotalForce();
    b.torque = body.getTotalTorque();
    b.activation = body.getActivationState();
    b.deactivationTime = body.getDeactivationTime();
    b.hitFraction = body.getHitFraction();
  }
  k->pairs = m.pairs;
  k->points = m.pairPoints;
  return k;
}

void PhysicsWorld::putBack(const Kept& k) {
  Impl& m = *impl_;
  for (const Kept::Body& b : k.bodies) {
    ColliderHandle* h = m.find(b.id);
    if (!h) continue;  // its collider is gone with an object made since
    // A collider changed since (a capsule shortened, a body made kinematic) has its component
    // back as it was: build its body from that before the motion goes back in.
    // A collider back in the world since (its object shown again) has no body yet, and one
    // that followed its parent built as it was (a kinematic body, not a static one).
    h->followsParent = b.followsParent;
    if (!h->body || m.needsBuild(*h) || h->motion != b.motion) {
      for (auto& s : m.handles) {
        if (s->object == h->object && (!s->body || m.needsBuild(*s) || s.get() == h)) m.build(*s);
      }
    }
    h->built = b.built;
    h->forceRebuild = b.forceRebuild;
    h->colliderRevision = b.colliderRevision;
    h->bodyRevision = b.bodyRevision;
    h->lastPos = b.lastPos;
    h->lastRot = b.lastRot;
    h->stepStartPos = b.stepStartPos;
    h->stepVelocity = b.stepVelocity;
    h->sweepFrom = b.sweepFrom;
    if (!b.hasBody || !h->body) continue;
    btRigidBody& body = *h->body;
    body.setWorldTransform(b.pose);
    body.setInterpolationWorldTransform(b.interpolationPose);
    if (b.motion == Motion::Dynamic) body.updateInertiaTensor();
    body.setLinearVelocity(b.linear);
    body.setAngularVelocity(b.angular);
    body.setInterpolationLinearVelocity(b.interpolationLinear);
    body.setInterpolationAngularVelocity(b.interpolationAngular);
    body.clearForces();
    if (!b.force.isZero()) body.applyCentralForce(b.force);
    if (!b.torque.isZero()) body.applyTorque(b.torque);
    body.forceActivationState(b.activation);
    body.setDeactivationTime(b.deactivationTime);
    body.setHitFraction(b.hitFraction);
    m.world.updateSingleAabb(&body);
  }
  // Bullet's broadphase finds a pair only when a body leaves the box it was last filed under,
  // and those boxes are the abandoned future's: two bodies put back side by side could stay
  // unpaired, and their contact unseen. Filed afresh, every body is paired with each it
  // overlaps now; a pair the original still kept without touching gives no points, so it
  // changes nothing.
  for (auto& h : m.handles) {
    if (!h->body) continue;
    m.world.removeRigidBody(h->body.get());
    m.addToWorld(*h);
  }
  m.pairs = k.pairs;
  m.pairPoints = k.points;
}

}  // namespace pa
