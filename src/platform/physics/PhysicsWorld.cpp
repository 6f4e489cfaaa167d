/*
 * Keeps one handle per collider, in id order, and drives Bullet through them. Adding a collider
 * only files its handle and marks the object's handles for rebuild; building the body is left to a
 * later sync, which fixedStep, lateUpdate and raycast run. A step carries transforms into Bullet,
 * the results back into the transforms of dynamic bodies, and last the contacts to game callbacks.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/PhysicsWorldImpl.h"

// The world's public calls: adding and removing colliders, the fixed step, gravity, layers and
// ray queries.
namespace pa {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
  // Objects that survived a scene load bring their colliders into the new scene's world.
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed()) continue;
    for (Collider* c : o->getComponents<Collider>()) {
      // Disabled colliders stay out; their own onEnable adds them later.
      if (c->inScene_ && !c->handle_) add(*c);
    }
  }
}

// Colliders and Rigidbodies can outlive the world, so their pointers into it are cleared here. The
// alive flag falls first, which ends a contact report still in progress.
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

// Contacts come last so that callbacks read the positions this step produced.
void PhysicsWorld::fixedStep(float dt) {
  Impl& m = *impl_;
  m.sync(dt, true);
  m.clearSteppedManifolds();
  // Zero substeps makes Bullet advance by exactly dt at once, instead of gathering time and
  // interpolating.
  m.world.stepSimulation(dt, 0, dt);
  m.writeBack();
  // A callback may destroy this world; the copied pointer keeps the flag readable after Impl is
  // gone.
  const std::shared_ptr<bool> live = m.alive;
  m.contacts(live);
}

void PhysicsWorld::lateUpdate(float) {
  // Not stepping: moved objects reach Bullet, but queued forces wait for the next fixedStep.
  impl_->sync(0.0f, false);
}

void PhysicsWorld::onObjectDestroyed(GameObject& obj) {
  // Gathered first, since remove erases from the handles being looped over.
  std::vector<Collider*> doomed;
  for (auto& h : impl_->handles) {
    if (h->object == &obj) doomed.push_back(h->collider);
  }
  for (Collider* c : doomed) remove(*c);
}

vec3 PhysicsWorld::gravity() const {
  return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const vec3& g) {
  impl_->world.setGravity(toBt(g));
  // Bullet hands a new world gravity only to bodies that are awake, so sleeping ones are set and
  // woken here.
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
    // Clearing layers 0 and 2 takes bit 2 from mask 0 and bit 0 from mask 2, so both sides agree.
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
  // A name not yet registered has no mask; it counts as colliding because new masks start with all
  // bits set.
  if (ia < 0 || ib < 0) return true;
  return (impl_->layerMasks[static_cast<std::size_t>(ia)] >> ib & 1u) != 0;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                std::string_view layer) {
  Impl& m = *impl_;
  const float len = glm::length(direction);
  // The negated test turns away a NaN distance too.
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
  // The fraction covers the whole ray: 0.25 with a maxDistance of 20 gives 5.
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.collider = h->collider;
  hit.gameObject = h->object;
  return hit;
}

std::size_t PhysicsWorld::colliderCount() const {
  return impl_->handles.size();
}

void PhysicsWorld::add(Collider& c) {
  if (c.handle_) return;
  Impl& m = *impl_;
  auto h = std::make_unique<ColliderHandle>();
  h->collider = &c;
  h->object = &c.gameObject();
  // A collider keeps its id when it leaves the world and comes back (its object hidden and
  // shown): pairs keep their order, and a restored snapshot finds its collider by it.
  if (c.physicsId_ == 0) c.physicsId_ = m.nextId++;
  h->id = c.physicsId_;
  c.handle_ = h.get();
  c.world_ = this;
  // Keeps the id order: a returning 3 among 1, 2 and 4 goes in before 4.
  auto at = std::lower_bound(m.handles.begin(), m.handles.end(), h->id,
                             [](const std::unique_ptr<ColliderHandle>& x, std::uint64_t v) { return x->id < v; });
  m.handles.insert(at, std::move(h));
  bodyChanged(c.gameObject());
}

void PhysicsWorld::remove(Collider& c) {
  Impl& m = *impl_;
  ColliderHandle* h = c.handle_;
  if (!h) return;
  GameObject& obj = *h->object;
  // Saves a dynamic body's velocity in its Rigidbody, where the next body built for it picks it
  // up.
  m.releaseBody(*h);
  if (h->rigidbody && h->rigidbody->handle_ == h) h->rigidbody->handle_ = nullptr;
  m.forget(h->id);
  c.handle_ = nullptr;
  // Frees h, so its object and id had to be read before this.
  std::erase_if(m.handles, [h](const std::unique_ptr<ColliderHandle>& p) { return p.get() == h; });
  // A sibling collider may now have to carry the Rigidbody, so the whole object is rebuilt.
  if (!obj.isDestroyed()) bodyChanged(obj);
}

void PhysicsWorld::bodyChanged(GameObject& obj) {
  for (auto& h : impl_->handles) {
    if (h->object == &obj) h->forceRebuild = true;
  }
}

}  // namespace pa
