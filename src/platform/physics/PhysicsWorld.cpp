#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pa {

namespace {

// Points closer than this count as touching; speculative points count once the solver used them.
constexpr float kTouchDistance = 1e-3f;
constexpr int kMaxLayers = 64;

ColliderHandle* handleOf(const btCollisionObject* o) {
  return o ? static_cast<ColliderHandle*>(o->getUserPointer()) : nullptr;
}

bool related(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = a; p; p = p->parent()) {
    if (p == b) return true;
  }
  for (const GameObject* p = b->parent(); p; p = p->parent()) {
    if (p == a) return true;
  }
  return false;
}

btTransform poseOf(const vec3& p, const quat& q) { return btTransform(toBt(q), toBt(p)); }

// Objects of one hierarchy never touch each other. Asked every step, so a pair found before its
// objects were parented together stops there.
bool relatedHandles(const btCollisionObject* a, const btCollisionObject* b) {
  const ColliderHandle* ha = handleOf(a);
  const ColliderHandle* hb = handleOf(b);
  return ha && hb && related(ha->object, hb->object);
}

// Kinematic and static colliders pair too (for their reports); Bullet still gives them no
// response, and sleeping pairs keep their last contacts.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return (a->isActive() || b->isActive()) && !relatedHandles(a, b);
  }
};

// Bullet's per-step damping factor (1 - d)^dt that matches velocity *= 1 / (1 + drag * dt).
float damping(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// A touching pair; its contact points (normals toward a) are a run of the step's point list.
struct Pair {
  std::uint64_t a = 0, b = 0;  // handle ids, a < b
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  bool trigger = false;
  vec3 relativeVelocity{0.0f};  // of a relative to b, at first contact
  std::uint32_t first = 0;       // into the points of the step the pair was found in
  std::uint32_t count = 0;
};

bool keyLess(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
bool keyEqual(const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }

enum class Report : std::int32_t { Enter, Stay, Exit };

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s) : scene(s) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    layerNames.push_back("Default");
    layerMasks.push_back(~std::uint64_t{0});
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Broadphase pairing rule: not two static colliders, not within one object hierarchy, and only
  // layers that collide.
  struct Filter : btOverlapFilterCallback {
    explicit Filter(Impl& i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* a = handleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      const auto* b = handleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      return !a || !b || impl.mayPair(*a, *b);
    }
    Impl& impl;
  };

  bool mayPair(const ColliderHandle& a, const ColliderHandle& b) const {
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    if (!(layerMasks[static_cast<std::size_t>(a.layer)] >> b.layer & 1u)) return false;
    return !related(a.object, b.object);
  }

  int layerIndex(std::string_view name) {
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
  int findLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layerNames.size(); ++i) {
      if (layerNames[i] == name) return static_cast<int>(i);
    }
    return -1;
  }

  float fixedDt() const { return scene.engine().time().fixedDeltaTime(); }

  void addToWorld(ColliderHandle& h) {
    world.addRigidBody(h.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  std::unique_ptr<btCollisionShape> makeShape(ColliderHandle& h, const vec3& s) {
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
  static bool carriesBody(const ColliderHandle& h) {
    const Collider* first = nullptr;
    for (Collider* c : h.object->getComponents<Collider>()) {
      if (!c->attached() || c->kind() == Collider::Kind::Plane) continue;
      if (!c->isTrigger()) return c == h.collider;
      if (!first) first = c;
    }
    return first == h.collider;
  }

  void releaseBody(ColliderHandle& h) {
    if (!h.body) return;
    if (h.rigidbody && h.motion == Motion::Dynamic) {
      h.rigidbody->velocity_ = toGlm(h.body->getLinearVelocity());
      h.rigidbody->angularVelocity_ = toGlm(h.body->getAngularVelocity());
    }
    world.removeRigidBody(h.body.get());
    h.body.reset();
  }

  void build(ColliderHandle& h) {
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

  bool needsBuild(const ColliderHandle& h) const {
    if (!h.built || h.forceRebuild || h.colliderRevision != h.collider->revision()) return true;
    if (h.rigidbody && h.rigidbody->revision() != h.bodyRevision) return true;
    const GameObject& o = *h.object;
    return o.layer() != h.layerName || o.transform().lossyScale() != h.builtScale;
  }

  // Brings Bullet up to date with the scene: rebuilds changed colliders and moves everything
  // that game code moved. `stepping` also prepares the velocities a step reports.
  void sync(float dt, bool stepping) {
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

  // Bullet keeps manifold points while they stay behind the normal, which suits resting
  // contacts; pairs without response pass through each other, so they start each step afresh
  // and their first point and normal describe where they touch now.
  // Objects parented together since the last step lose their old points the same way.
  // The manifolds come from the live pairs: the speculative ones Bullet keeps in the dispatcher
  // until the next step may still name bodies removed since.
  void clearResponselessManifolds() {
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
        if (((a->isActive() || b->isActive()) && !dispatcher.needsResponse(a, b)) || relatedHandles(a, b))
          m->clearManifold();
      }
    }
  }

  void writeBack() {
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

  // Every pair touching after the step, sorted by key, into `out` with its points in `points`.
  // The buffers are the world's own and keep their room from step to step.
  void touchingPairs(std::vector<Pair>& out, std::vector<ContactPoint>& points) {
    found.clear();
    foundPoints.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      ColliderHandle* h0 = handleOf(m->getBody0());
      ColliderHandle* h1 = handleOf(m->getBody1());
      if (!h0 || !h1) continue;
      const bool flip = h1->id < h0->id;
      ColliderHandle* a = flip ? h1 : h0;
      ColliderHandle* b = flip ? h0 : h1;
      Pair pair;
      pair.first = static_cast<std::uint32_t>(foundPoints.size());
      const bool trigger = a->trigger || b->trigger;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& cp = m->getContactPoint(j);
        if (cp.getDistance() > kTouchDistance && cp.getAppliedImpulse() <= 0.0f) continue;
        ++pair.count;
        if (trigger) continue;  // touching is all a trigger tells
        ContactPoint& point = foundPoints.emplace_back();
        // Bullet's normal points from body1 toward body0.
        point.normal = toGlm(flip ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
        point.point = toGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        point.separation = cp.getDistance();
        point.thisCollider = a->collider;
        point.otherCollider = b->collider;
      }
      if (pair.count == 0) continue;
      if (trigger) pair.count = 0;
      pair.a = a->id;
      pair.b = b->id;
      pair.ca = a->collider;
      pair.cb = b->collider;
      pair.trigger = trigger;
      found.push_back(pair);
    }
    sweepTriggers(found);
    std::stable_sort(found.begin(), found.end(), keyLess);
    // A pair may own a normal and a speculative manifold: merge them, the points of each pair
    // made one run.
    out.clear();
    points.clear();
    for (const Pair& p : found) {
      const bool again = !out.empty() && keyEqual(out.back(), p);
      if (!again) {
        out.push_back(p);
        out.back().first = static_cast<std::uint32_t>(points.size());
        out.back().count = 0;
      }
      points.insert(points.end(), foundPoints.begin() + p.first, foundPoints.begin() + p.first + p.count);
      out.back().count += p.count;
    }
  }

  // Continuous collision skips objects without response, so a fast body could cross a thin trigger
  // between two steps unseen: sweep its path against triggers.
  void sweepTriggers(std::vector<Pair>& out) {
    struct Sweep : btCollisionWorld::ConvexResultCallback {
      Sweep(Impl& i, ColliderHandle& m, std::vector<ColliderHandle*>& h) : impl(i), me(m), hits(h) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* h = handleOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return h && h != &me && h->trigger && impl.mayPair(me, *h);
      }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        hits.push_back(handleOf(r.m_hitCollisionObject));
        return m_closestHitFraction;
      }
      Impl& impl;
      ColliderHandle& me;
      std::vector<ColliderHandle*>& hits;
    };
    for (auto& hp : handles) {
      ColliderHandle& h = *hp;
      if (h.motion != Motion::Dynamic || !h.rigidbody || h.sweepRadius <= 0.0f || !h.rigidbody->continuousCollision())
        continue;
      const btVector3 to = h.body->getWorldTransform().getOrigin();
      if ((to - h.sweepFrom).length2() <= h.sweepRadius * h.sweepRadius) continue;
      btSphereShape sphere(h.sweepRadius);
      sweepHits.clear();
      Sweep sweep(*this, h, sweepHits);
      world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), h.sweepFrom),
                            btTransform(btQuaternion::getIdentity(), to), sweep);
      for (ColliderHandle* other : sweep.hits) {
        if (!other) continue;
        ColliderHandle* a = h.id < other->id ? &h : other;
        ColliderHandle* b = a == &h ? other : &h;
        Pair pair;
        pair.a = a->id;
        pair.b = b->id;
        pair.ca = a->collider;
        pair.cb = b->collider;
        pair.trigger = true;
        out.push_back(std::move(pair));
      }
    }
  }

  ColliderHandle* find(std::uint64_t id) const {
    auto it = std::lower_bound(handles.begin(), handles.end(), id,
                               [](const std::unique_ptr<ColliderHandle>& h, std::uint64_t v) { return h->id < v; });
    return it != handles.end() && (*it)->id == id ? it->get() : nullptr;
  }

  static bool stillAttached(const Collider* c, std::uint64_t id) { return c->handle_ && c->handle_->id == id; }

  template <class Fn>
  void deliver(GameObject& obj, Fn&& fn, const std::shared_ptr<bool>& live) {
    if (obj.isDestroyed()) return;
    const auto& comps = obj.components();
    const std::size_t n = comps.size();
    for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (!c.isActiveAndEnabled()) continue;
      fn(c);
      if (!*live || obj.isDestroyed()) return;
    }
  }

  // Fills `col` (the world's own, whose room for points stays from report to report) with
  // what one side of the pair hears.
  static void collisionFor(const Pair& p, const std::vector<ContactPoint>& points, bool forA, Collision& col) {
    Collider* other = forA ? p.cb : p.ca;
    col.gameObject = &other->gameObject();
    col.collider = other;
    col.rigidbody = other->gameObject().getComponent<Rigidbody>();
    col.relativeVelocity = forA ? p.relativeVelocity : -p.relativeVelocity;
    col.relativeSpeed = glm::length(p.relativeVelocity);
    col.contacts.assign(points.begin() + p.first, points.begin() + p.first + p.count);
    if (!forA) {
      for (auto& c : col.contacts) {
        c.normal = -c.normal;
        std::swap(c.thisCollider, c.otherCollider);
      }
    }
  }

  void report(Report kind, const Pair& p, const std::vector<ContactPoint>& points, const std::shared_ptr<bool>& live) {
    for (int side = 0; side < 2; ++side) {
      if (!*live || !stillAttached(p.ca, p.a) || !stillAttached(p.cb, p.b)) return;
      const bool forA = side == 0;
      Collider& self = forA ? *p.ca : *p.cb;
      Collider& other = forA ? *p.cb : *p.ca;
      if (p.trigger) {
        if (kind == Report::Stay) return;
        deliver(
            self.gameObject(),
            [&](Component& c) { kind == Report::Enter ? c.onTriggerEnter(other) : c.onTriggerExit(other); }, live);
        continue;
      }
      // A callback may step nothing, but it may cast rays: the collision is this report's own.
      Collision& col = reported;
      collisionFor(p, points, forA, col);
      deliver(
          self.gameObject(),
          [&](Component& c) {
            if (kind == Report::Enter) c.onCollisionEnter(col);
            else if (kind == Report::Stay) c.onCollisionStay(col);
            else c.onCollisionExit(col);
          },
          live);
    }
  }

  void contacts(const std::shared_ptr<bool>& live) {
    // This step's pairs go into the spare buffers; last step's stay readable for the exits.
    std::vector<Pair>& now = spare;
    touchingPairs(now, sparePoints);
    events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto enter = [&](std::size_t k) {
      const ColliderHandle* a = find(now[k].a);
      const ColliderHandle* b = find(now[k].b);
      now[k].relativeVelocity = a->stepVelocity - b->stepVelocity;
      events.push_back({Report::Enter, true, k});
    };
    while (i < now.size() || j < pairs.size()) {
      if (j == pairs.size() || (i < now.size() && keyLess(now[i], pairs[j]))) {
        enter(i);
        ++i;
      } else if (i == now.size() || keyLess(pairs[j], now[i])) {
        events.push_back({Report::Exit, false, j});
        ++j;
      } else if (now[i].trigger != pairs[j].trigger) {
        // A collider turned trigger (or back) while touching: the old kind of contact ends and
        // the new one begins.
        events.push_back({Report::Exit, false, j});
        enter(i);
        ++i;
        ++j;
      } else {
        now[i].relativeVelocity = pairs[j].relativeVelocity;
        events.push_back({Report::Stay, true, i});
        ++i;
        ++j;
      }
    }
    std::swap(pairs, spare);
    std::swap(pairPoints, sparePoints);
    // `pairs` holds this step's pairs now and `spare` last step's, which the exits report.
    // The events name pairs by place, so colliders removed by a callback leave the list after
    // the last report (until then their reports stop at stillAttached).
    delivering = true;
    for (const Event& e : events) {
      if (e.current) {
        report(e.kind, pairs[e.index], pairPoints, live);
      } else {
        Pair gone = spare[e.index];
        gone.count = 0;  // an exit carries no points
        report(e.kind, gone, sparePoints, live);
      }
      if (!*live) return;  // the world itself went
    }
    delivering = false;
    for (const std::uint64_t id : forgotten) forget(id);
    forgotten.clear();
  }

  void forget(std::uint64_t id) {
    if (delivering) {
      forgotten.push_back(id);
      return;
    }
    // Their points stay behind in pairPoints unreferenced until the next step rebuilds it.
    std::erase_if(pairs, [id](const Pair& p) { return p.a == id || p.b == id; });
  }

  Scene& scene;
  Filter filter{*this};  // outlives the Bullet objects that hold it
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderHandle>> handles;  // in id order
  std::uint64_t nextId = 1;
  std::vector<std::string> layerNames;
  std::vector<std::uint64_t> layerMasks;
  bool filtersDirty = false;
  btManifoldArray manifolds;  // scratch
  std::vector<Pair> pairs;  // touching after the last step, sorted by key
  std::vector<ContactPoint> pairPoints;  // their points
  // Scratch kept from step to step, so delivering contacts allocates nothing once warm.
  struct Event {
    Report kind;
    bool current;       // a pair of this step, or (an exit) of the last
    std::size_t index;  // into that step's pairs
  };
  std::vector<Event> events;
  std::vector<Pair> spare;
  std::vector<ContactPoint> sparePoints;
  std::vector<Pair> found;
  std::vector<ContactPoint> foundPoints;
  std::vector<ColliderHandle*> sweepHits;
  Collision reported;
  bool delivering = false;
  std::vector<std::uint64_t> forgotten;  // colliders removed while contacts were delivered
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
  // Objects that survived a scene load bring their colliders into the new scene's world.
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed()) continue;
    for (Collider* c : o->getComponents<Collider>()) {
      if (c->inScene_ && !c->handle_) add(*c);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  *impl_->alive = false;
  for (auto& h : impl_->handles) {
    impl_->releaseBody(*h);
    h->collider->handle_ = nullptr;
    h->collider->world_ = nullptr;
    if (h->rigidbody && h->rigidbody->handle_ == h.get()) h->rigidbody->handle_ = nullptr;
  }
  impl_->handles.clear();
}

void PhysicsWorld::fixedStep(float dt) {
  Impl& m = *impl_;
  m.sync(dt, true);
  m.clearResponselessManifolds();
  m.world.stepSimulation(dt, 0, dt);
  m.writeBack();
  const std::shared_ptr<bool> live = m.alive;
  m.contacts(live);
}

void PhysicsWorld::onObjectDestroyed(GameObject& obj) {
  std::vector<Collider*> doomed;
  for (auto& h : impl_->handles) {
    if (h->object == &obj) doomed.push_back(h->collider);
  }
  for (Collider* c : doomed) remove(*c);
}

vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const vec3& g) {
  impl_->world.setGravity(toBt(g));
  for (auto& h : impl_->handles) {
    if (h->motion == Motion::Dynamic && h->rigidbody && h->rigidbody->useGravity()) {
      h->body->setGravity(toBt(g));
      h->body->activate(true);
    }
  }
}

void PhysicsWorld::setLayerCollision(std::string_view a, std::string_view b, bool collide) {
  Impl& m = *impl_;
  const int ia = m.layerIndex(a);
  const int ib = m.layerIndex(b);
  auto set = [&](int from, int to) {
    auto& mask = m.layerMasks[static_cast<std::size_t>(from)];
    const std::uint64_t bit = std::uint64_t{1} << to;
    mask = collide ? mask | bit : mask & ~bit;
  };
  set(ia, ib);
  set(ib, ia);
  m.filtersDirty = true;
}

bool PhysicsWorld::layersCollide(std::string_view a, std::string_view b) const {
  const int ia = impl_->findLayer(a);
  const int ib = impl_->findLayer(b);
  if (ia < 0 || ib < 0) return true;
  return (impl_->layerMasks[static_cast<std::size_t>(ia)] >> ib & 1u) != 0;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                std::string_view layer) {
  Impl& m = *impl_;
  const float len = glm::length(direction);
  if (len <= 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
  // Sync first: a layer may only just have been given to an object.
  m.sync(0.0f, false);
  m.world.updateAabbs();
  int layerId = -1;
  if (!layer.empty()) {
    layerId = m.findLayer(layer);
    if (layerId < 0) return std::nullopt;
  }
  struct Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& from, const btVector3& to, int l) : ClosestRayResultCallback(from, to), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* h = handleOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return h && !h->trigger && (layer < 0 || h->layer == layer) && ClosestRayResultCallback::needsCollision(proxy);
    }
    int layer;
  };
  const vec3 end = origin + direction / len * maxDistance;
  Ray ray(toBt(origin), toBt(end), layerId);
  m.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  if (!ray.hasHit()) return std::nullopt;
  const ColliderHandle* h = handleOf(ray.m_collisionObject);
  RaycastHit hit;
  hit.point = toGlm(ray.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.collider = h->collider;
  hit.gameObject = h->object;
  return hit;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->handles.size(); }

void PhysicsWorld::add(Collider& c) {
  if (c.handle_) return;
  Impl& m = *impl_;
  auto h = std::make_unique<ColliderHandle>();
  h->collider = &c;
  h->object = &c.gameObject();
  h->id = m.nextId++;
  c.handle_ = h.get();
  c.world_ = this;
  m.handles.push_back(std::move(h));
  bodyChanged(c.gameObject());
}

void PhysicsWorld::remove(Collider& c) {
  Impl& m = *impl_;
  ColliderHandle* h = c.handle_;
  if (!h) return;
  GameObject& obj = *h->object;
  m.releaseBody(*h);
  if (h->rigidbody && h->rigidbody->handle_ == h) h->rigidbody->handle_ = nullptr;
  m.forget(h->id);
  c.handle_ = nullptr;
  std::erase_if(m.handles, [h](const std::unique_ptr<ColliderHandle>& p) { return p.get() == h; });
  if (!obj.isDestroyed()) bodyChanged(obj);
}

void PhysicsWorld::bodyChanged(GameObject& obj) {
  for (auto& h : impl_->handles) {
    if (h->object == &obj) h->forceRebuild = true;
  }
}

}  // namespace pa
