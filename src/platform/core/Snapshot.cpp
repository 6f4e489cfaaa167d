/*
 * Copies the running state of a scene into memory and later puts it back into the same live
 * objects, so play can step back to an earlier tick. A save walks the live objects and their
 * components into flat arrays, then takes timers, routines, tweens, physics, clocks, random
 * states, input and settings. A restore first removes objects made since, then sets flags and
 * hierarchy, and writes the raw values after that, because the hooks run by the flags may change
 * them. The ring keeps the latest saves and reuses their storage, and rewinding it makes the
 * dropped slots the next to be written.
 */
#include "platform/core/Snapshot.h"

#include <algorithm>
#include <map>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace pa {

// save() fails on a component whose own dynamic type has no entry, so a component type used in a
// scene has to be registered before the first snapshot.
SnapshotTypes::SnapshotTypes() {
  copied<Rigidbody>();
  copied<SphereCollider>();
  copied<CapsuleCollider>();
  copied<BoxCollider>();
  copied<PlaneCollider>();
  copied<AudioSource>();
  copied<ParticleSystem>();
  kept<Animation>();
}

// Parts of all objects lie in one array, in the order save() meets them, and outlive the save so
// the next one can reuse their slots.
struct Snapshot::Data {
  struct Part {
    Component* live = nullptr;
    const std::type_info* type = nullptr;
    const SnapshotTypes::Ops* ops = nullptr;
    // Owned, and freed only through ops->destroy. Null when the type has no create; then just the
    // enabled flag is kept for the component.
    void* slot = nullptr;
    bool enabled = true;
  };
  struct Object {
    GameObject* live = nullptr;
    std::uint64_t serial = 0;
    bool active = true;
    GameObject* parent = nullptr;
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 scale{1.0f};
    std::string tag, layer;
    // The object's range in Data::parts: objects with 2, 0 and 3 components get firstPart 0, 2 and
    // 2.
    std::size_t firstPart = 0, parts = 0;
  };
  ~Data() { clearParts(0); }
  void clearParts(std::size_t from) {
    for (std::size_t i = from; i < parts.size(); ++i) {
      if (parts[i].slot) parts[i].ops->destroy(parts[i].slot);
    }
    // The min keeps resize from growing the array when `from` lies past its end.
    parts.resize(std::min(from, parts.size()));
  }

  const Scene* scene = nullptr;
  int buildIndex = -1;
  std::vector<Object> objects;
  std::vector<Part> parts;
  std::vector<Scene::Timed> timed;
  RoutineRunner::State routines;
  bool hasTweens = false;
  std::vector<TweenSystem::Tween> tweens;
  PhysicsWorld::KeptPtr physics;
  // The clocks (the scale observer is the engine's, not the moment's).
  float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0, timeScale = 1;
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  std::int64_t frameCount = 0;
  Random::State random{}, effectsRandom{};
  Input::Kept input;
  std::map<std::string, SettingsStore::Value, std::less<>> settings;
};

Snapshot::Snapshot() : data_(std::make_unique<Data>()) {}
Snapshot::~Snapshot() = default;
Snapshot::Snapshot(Snapshot&&) noexcept = default;
Snapshot& Snapshot::operator=(Snapshot&&) noexcept = default;

// The snapshot counts as invalid from the first line until the last, so a save that fails midway
// leaves one that restore() ignores, with the reason in `why`.
bool Snapshot::save(Engine& engine, std::int64_t tick, std::string& why) {
  Data& d = *data_;
  valid_ = false;
  Scene& scene = engine.scene();
  const SnapshotTypes& types = engine.snapshotTypes();
  d.scene = &scene;
  d.buildIndex = scene.buildIndex();
  if (!scene.routines().save(d.routines, why)) return false;
  d.objects.resize(0);
  std::size_t part = 0;
  for (const auto& op : scene.objects_) {
    GameObject& o = *op;
    if (o.destroyed_) continue;
    Data::Object& so = d.objects.emplace_back();
    so.live = &o;
    so.serial = o.serial_;
    so.active = o.active_;
    so.parent = o.parent();
    const Transform& t = o.transform();
    so.position = t.localPosition();
    so.rotation = t.localRotation();
    so.scale = t.localScale();
    if (so.tag != o.tag_) so.tag = o.tag_;
    if (so.layer != o.layer_) so.layer = o.layer_;
    so.firstPart = part;
    for (const auto& cp : o.components_) {
      Component& c = *cp;
      // Warm: the same component in the same place copies into the slot it had.
      if (part < d.parts.size() && d.parts[part].live == &c && *d.parts[part].type == typeid(c)) {
        Data::Part& p = d.parts[part];
        p.enabled = c.enabled();
        if (p.slot) p.ops->save(p.slot, c);
        ++part;
        continue;
      }
      const SnapshotTypes::Ops* ops = types.find(typeid(c));
      if (!ops) {
        why = std::string("no snapshot entry for component ") + typeid(c).name() + " on '" + o.name_ + "'";
        // Parts before this index were already refreshed and stay for reuse by the next save; the
        // rest are freed.
        d.clearParts(part);
        return false;
      }
      if (part < d.parts.size()) {
        // The old slot goes through the ops that made it, before p.ops is replaced below.
        if (d.parts[part].slot) d.parts[part].ops->destroy(d.parts[part].slot);
      } else {
        d.parts.emplace_back();
      }
      Data::Part& p = d.parts[part];
      p.live = &c;
      p.type = &typeid(c);
      p.ops = ops;
      p.enabled = c.enabled();
      // No save() follows here, so create() itself has to capture the component's current state.
      p.slot = ops->create ? ops->create(c) : nullptr;
      ++part;
    }
    so.parts = part - so.firstPart;
  }
  // Drops leftovers of a larger earlier save: with 10 parts then and 7 now, parts 7 to 9 are
  // freed.
  d.clearParts(part);
  d.timed = scene.timedDestroy_;
  auto* tweens = scene.findSystem<TweenSystem>();
  d.hasTweens = tweens != nullptr;
  if (tweens) d.tweens = tweens->tweens();
  if (auto* world = scene.findSystem<PhysicsWorld>()) {
    d.physics = world->keep(std::move(d.physics));
  } else {
    d.physics.reset();
  }
  const Time& tm = engine.time();
  d.deltaTime = tm.deltaTime_;
  d.unscaledDeltaTime = tm.unscaledDeltaTime_;
  d.fixedDeltaTime = tm.fixedDeltaTime_;
  d.timeScale = tm.timeScale_;
  d.time = tm.time_;
  d.unscaledTime = tm.unscaledTime_;
  d.fixedTime = tm.fixedTime_;
  d.accumulator = tm.accumulator_;
  d.frameCount = tm.frameCount_;
  d.random = engine.random().state();
  d.effectsRandom = engine.effectsRandom().state();
  engine.input().keep(d.input);
  d.settings = engine.settings().values();
  tick_ = tick;
  heldEvents_ = engine.events().heldMark();
  valid_ = true;
  return true;
}

// Does nothing for an invalid snapshot. The build index is compared as well as the address because
// one Scene object serves successive loads. Objects destroyed since the save are not made again;
// their records are skipped.
void Snapshot::restore(Engine& engine) const {
  if (!valid_) return;
  const Data& d = *data_;
  Scene& scene = engine.scene();
  if (&scene != d.scene || scene.buildIndex() != d.buildIndex) return;

  // Objects made since the snapshot go at once (a skid mark left by a tackle played again).
  // Those the snapshot knew are told by their creation number: the address of one destroyed
  // since may hold a new object.
  auto known = [&](auto&& visit) {
    // Both lists run in creation order.
    std::size_t i = 0;
    for (const auto& op : scene.objects_) {
      if (op->destroyed_) continue;
      while (i < d.objects.size() && d.objects[i].serial < op->serial_) ++i;
      // With serials 1, 2, 4 saved and 1, 4, 5 in the scene, 1 and 4 find their records, 2 is
      // stepped over and 5 gets null.
      visit(*op, i < d.objects.size() && d.objects[i].serial == op->serial_ ? &d.objects[i] : nullptr);
    }
  };
  known([&](GameObject& o, const Data::Object* so) {
    if (!so) scene.markDestroyed(o);
  });
  if (!scene.pendingDestroy_.empty()) {
    std::vector<GameObject*> pending;
    // Swapped out first, since onDisable() and onDestroy() may mark further objects and so append
    // to pendingDestroy_.
    pending.swap(scene.pendingDestroy_);
    scene.destroyNow(std::move(pending));
  }
  // Matched afresh after the destruction, whose callbacks may have removed or created objects.
  std::vector<const Data::Object*> here;
  here.reserve(d.objects.size());
  known([&](GameObject&, const Data::Object* so) {
    if (so) here.push_back(so);
  });
  // Flags through the usual calls, so phase lists, the physics world and the animation list
  // follow; what the hooks change in components is overwritten below.
  for (const Data::Object* so : here) {
    GameObject& o = *so->live;
    if (o.tag_ != so->tag) o.tag_ = so->tag;
    if (o.layer_ != so->layer) o.layer_ = so->layer;
    if (o.parent() != so->parent) o.setParent(so->parent, false);
  }
  for (const Data::Object* so : here) {
    if (so->live->active_ != so->active) so->live->setActive(so->active);
  }
  for (const Data::Object* so : here) {
    const auto& comps = so->live->components_;
    for (std::size_t k = 0; k < so->parts; ++k) {
      const Data::Part& p = d.parts[so->firstPart + k];
      // The address is compared before p.live is used, as that component may be gone; one that is
      // no longer in its place is left alone.
      if (k < comps.size() && comps[k].get() == p.live && p.live->enabled() != p.enabled) p.live->setEnabled(p.enabled);
    }
  }
  for (const Data::Object* so : here) {
    // The bits as they were: the setters would normalise the rotation again.
    Transform& t = so->live->transform();
    if (t.localPosition_ != so->position || t.localRotation_ != so->rotation || t.localScale_ != so->scale) {
      t.localPosition_ = so->position;
      t.localRotation_ = so->rotation;
      t.localScale_ = so->scale;
      // Writing the fields directly bypasses the setters, so the version is raised by hand, and
      // only on a real difference.
      ++t.version_;
    }
    const auto& comps = so->live->components_;
    for (std::size_t k = 0; k < so->parts; ++k) {
      const Data::Part& p = d.parts[so->firstPart + k];
      if (p.slot && k < comps.size() && comps[k].get() == p.live) p.ops->restore(*p.live, p.slot);
    }
  }
  scene.timedDestroy_.clear();
  for (const Scene::Timed& t : d.timed) {
    // t.obj is only compared, never followed: its object may no longer exist, and
    // processDestroys() would read through a stale entry.
    const bool there = std::any_of(here.begin(), here.end(), [&](const Data::Object* so) { return so->live == t.obj; });
    if (there) scene.timedDestroy_.push_back(t);
  }
  std::vector<const Component*> live;
  for (const Data::Object* so : here) {
    for (const auto& c : so->live->components_) live.push_back(c.get());
  }
  // Sorted for the binary search by which the routines ask whether an owner still exists.
  std::sort(live.begin(), live.end());
  scene.routines().restore(d.routines,
                           [&](const Component* c) { return std::binary_search(live.begin(), live.end(), c); });
  // system() creates the tween system if the scene has none by now, whereas physics is put back
  // only into a world that exists.
  if (d.hasTweens) scene.system<TweenSystem>().setTweens(d.tweens);
  if (d.physics) {
    if (auto* world = scene.findSystem<PhysicsWorld>()) world->putBack(*d.physics);
  }
  Time& tm = engine.time();
  tm.deltaTime_ = d.deltaTime;
  tm.unscaledDeltaTime_ = d.unscaledDeltaTime;
  tm.fixedDeltaTime_ = d.fixedDeltaTime;
  tm.timeScale_ = d.timeScale;
  tm.time_ = d.time;
  tm.unscaledTime_ = d.unscaledTime;
  tm.fixedTime_ = d.fixedTime;
  tm.accumulator_ = d.accumulator;
  tm.frameCount_ = d.frameCount;
  engine.random().setState(d.random);
  engine.effectsRandom().setState(d.effectsRandom);
  engine.input().putBack(d.input);
  SettingsStore& store = engine.settings();
  for (const auto& [key, value] : d.settings) {
    auto it = store.values().find(key);
    // Settings that already match are not written again.
    if (it != store.values().end() && it->second == value) continue;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      store.setInt(key, *i);
    } else {
      store.setString(key, std::get<std::string>(value));
    }
  }
  if (engine.events().holding()) engine.events().dropHeldAfter(heldEvents_);
}

// At least one slot, so the modulo below never divides by zero.
SnapshotRing::SnapshotRing(std::size_t size) : slots_(std::max<std::size_t>(size, 1)) {}

bool SnapshotRing::save(Engine& engine, std::int64_t tick, std::string& why) {
  Snapshot& s = slots_[next_];
  // Moves on even if the save fails, which costs the slot's earlier snapshot. With three slots
  // holding 10, 11 and 12, saving 13 replaces 10.
  next_ = (next_ + 1) % slots_.size();
  return s.save(engine, tick, why);
}

// The result points into the ring, so its content changes once a later save reaches that slot.
const Snapshot* SnapshotRing::find(std::int64_t tick) const {
  for (const Snapshot& s : slots_) {
    if (s.valid() && s.tick() == tick) return &s;
  }
  return nullptr;
}

// Gives -1 when no slot is valid; a negative `o` doubles as "none found yet", so ticks are
// expected to be zero or more.
std::int64_t SnapshotRing::oldest() const {
  std::int64_t o = -1;
  for (const Snapshot& s : slots_) {
    if (s.valid() && (o < 0 || s.tick() < o)) o = s.tick();
  }
  return o;
}

// With 10, 11, 12 and 13 in four slots, dropAfter(11) forgets 12 and 13 and the next save goes to
// the slot that held 12. If no slot holds `tick`, the write position stays as it was.
void SnapshotRing::dropAfter(std::int64_t tick) {
  // The slots after the kept tick are the next to be written: the ring goes on from there.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Snapshot& s = slots_[i];
    if (s.valid() && s.tick() == tick) next_ = (i + 1) % slots_.size();
  }
  for (Snapshot& s : slots_) {
    if (s.valid() && s.tick() > tick) s.forget();
  }
}

}  // namespace pa
