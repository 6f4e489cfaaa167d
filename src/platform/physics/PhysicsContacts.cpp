// Contacts: the pairs touching after a step, in key order, told to both objects as enter, stay
// and exit (triggers as enter and exit).
#include "platform/physics/internal/PhysicsWorldImpl.h"
namespace pa {

// Every pair touching after the step, sorted by key, into `out` with its points in `points`.
// The buffers are the world's own and keep their room from step to step.
void PhysicsWorld::Impl::touchingPairs(std::vector<Pair>& out, std::vector<ContactPoint>& points) {
  found.clear();
  foundPoints.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // A sleeping pair is not looked at by a step: it touches as it did (below), whatever
    // points its manifold still holds (a restored world's manifolds are not the original's).
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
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
  for (const Pair& p : pairs) {
    const ColliderHandle* a = find(p.a);
    const ColliderHandle* b = find(p.b);
    if (!a || !b || !a->body || !b->body || a->body->isActive() || b->body->isActive()) continue;
    Pair kept = p;
    kept.first = static_cast<std::uint32_t>(foundPoints.size());
    foundPoints.insert(foundPoints.end(), pairPoints.begin() + p.first, pairPoints.begin() + p.first + p.count);
    found.push_back(kept);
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
void PhysicsWorld::Impl::sweepTriggers(std::vector<Pair>& out) {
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

// Fills `col` (the world's own, whose room for points stays from report to report) with
// what one side of the pair hears.
void PhysicsWorld::Impl::collisionFor(const Pair& p, const std::vector<ContactPoint>& points, bool forA,
                                      Collision& col) {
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

void PhysicsWorld::Impl::report(Report kind, const Pair& p, const std::vector<ContactPoint>& points,
                                const std::shared_ptr<bool>& live) {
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
          if (kind == Report::Enter)
            c.onCollisionEnter(col);
          else if (kind == Report::Stay)
            c.onCollisionStay(col);
          else
            c.onCollisionExit(col);
        },
        live);
  }
}

void PhysicsWorld::Impl::contacts(const std::shared_ptr<bool>& live) {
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

void PhysicsWorld::Impl::forget(std::uint64_t id) {
  if (delivering) {
    forgotten.push_back(id);
    return;
  }
  // Their points stay behind in pairPoints unreferenced until the next step rebuilds it.
  std::erase_if(pairs, [id](const Pair& p) { return p.a == id || p.b == id; });
}

}  // namespace pa
