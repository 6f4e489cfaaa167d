#pragma once
// Private to src/platform/physics: the world's Bullet objects and the state its steps carry, shared
// by PhysicsWorld.cpp (the public calls and ray queries), PhysicsBodies.cpp (bodies built from
// colliders and kept in step with the scene) and PhysicsContacts.cpp (touching pairs and their
// reports). Never included by a header that game code sees.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace pa {

// Points closer than this count as touching; speculative points count once the solver used them.
inline constexpr float kTouchDistance = 1e-3f;
inline constexpr int kMaxLayers = 64;

inline ColliderHandle* handleOf(const btCollisionObject* o) {
  return o ? static_cast<ColliderHandle*>(o->getUserPointer()) : nullptr;
}

inline bool related(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = a; p; p = p->parent()) {
    if (p == b) return true;
  }
  for (const GameObject* p = b->parent(); p; p = p->parent()) {
    if (p == a) return true;
  }
  return false;
}

inline btTransform poseOf(const vec3& p, const quat& q) {
  return btTransform(toBt(q), toBt(p));
}

// Objects of one hierarchy never touch each other. Asked every step, so a pair found before its
// objects were parented together stops there.
inline bool relatedHandles(const btCollisionObject* a, const btCollisionObject* b) {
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
inline float damping(float drag, float dt) {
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
  std::uint32_t first = 0;      // into the points of the step the pair was found in
  std::uint32_t count = 0;
};

inline bool keyLess(const Pair& x, const Pair& y) {
  return x.a != y.a ? x.a < y.a : x.b < y.b;
}
inline bool keyEqual(const Pair& x, const Pair& y) {
  return x.a == y.a && x.b == y.b;
}

enum class Report : std::int32_t { Enter, Stay, Exit };

// Pairs are solved and reported in the order of their proxies' ids; Bullet numbers proxies in
// the order they are made, which after a rebuild or a restore is not the colliders' order.
// Each proxy takes its collider's id instead, so the order is the same whatever came before.
class Broadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override {
    m_gid = nextUid - 1;
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  }
  int nextUid = 1;
};

// Bullet solves the manifolds in the order of its dispatcher's list, which is the order they
// were made in with holes filled from the end as pairs part: a history no snapshot holds.
// Before every solve the list is put in collider order (normal manifolds before the
// speculative ones of the same pair), so a restored world solves as the original did.
class World : public btDiscreteDynamicsWorld {
 public:
  World(btCollisionDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), dispatcher_(*d) {}

 protected:
  void calculateSimulationIslands() override {
    const int n = dispatcher_.getNumManifolds();
    btPersistentManifold** list = dispatcher_.getInternalManifoldPointer();
    if (n > 1) {
      auto key = [this](const btPersistentManifold* m) {
        const int a = m->getBody0()->getBroadphaseHandle()->m_uniqueId;
        const int b = m->getBody1()->getBroadphaseHandle()->m_uniqueId;
        bool predictive = false;
        for (int i = 0; i < m_predictiveManifolds.size() && !predictive; ++i)
          predictive = m_predictiveManifolds[i] == m;
        return std::make_tuple(std::min(a, b), std::max(a, b), predictive, a);
      };
      std::stable_sort(list, list + n,
                       [&](const btPersistentManifold* x, const btPersistentManifold* y) { return key(x) < key(y); });
      for (int i = 0; i < n; ++i) list[i]->m_index1a = i;
    }
    btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

 private:
  btCollisionDispatcher& dispatcher_;
};

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s) : scene(s) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.setForceUpdateAllAabbs(false);
    // Manifolds are solved sorted by their bodies' proxy ids, not in the order Bullet made them.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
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

  int layerIndex(std::string_view name);
  int findLayer(std::string_view name) const;

  float fixedDt() const { return scene.engine().time().fixedDeltaTime(); }

  void addToWorld(ColliderHandle& h) {
    broadphase.nextUid = static_cast<int>(h.id);
    world.addRigidBody(h.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  std::unique_ptr<btCollisionShape> makeShape(ColliderHandle& h, const vec3& s);

  // The Rigidbody of an object goes to its first attached non-trigger collider, or to its first
  // attached collider when all are triggers.
  static bool carriesBody(const ColliderHandle& h);

  void releaseBody(ColliderHandle& h);

  void build(ColliderHandle& h);

  bool needsBuild(const ColliderHandle& h) const;

  // Brings Bullet up to date with the scene: rebuilds changed colliders and moves everything
  // that game code moved. `stepping` also prepares the velocities a step reports.
  void sync(float dt, bool stepping);

  // Every pair a step will look at starts it afresh, so a step depends on where the bodies
  // are and never on the points earlier steps left (a restored world steps like the
  // original). A sleeping pair is reported from the pairs of the last step instead.
  // The manifolds come from the live pairs: the speculative ones Bullet keeps in the dispatcher
  // until the next step may still name bodies removed since.
  void clearSteppedManifolds();

  void writeBack();

  // Every pair touching after the step, sorted by key, into `out` with its points in `points`.
  // The buffers are the world's own and keep their room from step to step.
  void touchingPairs(std::vector<Pair>& out, std::vector<ContactPoint>& points);

  // Continuous collision skips objects without response, so a fast body could cross a thin trigger
  // between two steps unseen: sweep its path against triggers.
  void sweepTriggers(std::vector<Pair>& out);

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
  static void collisionFor(const Pair& p, const std::vector<ContactPoint>& points, bool forA, Collision& col);

  void report(Report kind, const Pair& p, const std::vector<ContactPoint>& points, const std::shared_ptr<bool>& live);

  void contacts(const std::shared_ptr<bool>& live);

  void forget(std::uint64_t id);

  Scene& scene;
  Filter filter{*this};  // outlives the Bullet objects that hold it
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<ColliderHandle>> handles;  // in id order
  std::uint64_t nextId = 1;
  std::vector<std::string> layerNames;
  std::vector<std::uint64_t> layerMasks;
  bool filtersDirty = false;
  btManifoldArray manifolds;             // scratch
  std::vector<Pair> pairs;               // touching after the last step, sorted by key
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

}  // namespace pa
