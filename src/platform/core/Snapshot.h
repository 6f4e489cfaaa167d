#pragma once
// Snapshots of a running scene: everything that changes in play (objects' active flags and
// placements, every component's state, routines, tweens, the physics world, the clocks, the
// random generators, the input and the settings store), saved at a tick and put back on
// demand, so the scene then plays on exactly as it did from that tick. Rollback and a
// replay's rewind stand on them.
//
// A component's state is kept by its type's entry in SnapshotTypes; a scene holding a
// component of a type with no entry cannot be saved (save() says which), so nothing that
// changes in play is left out unnoticed.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace pa {

class Engine;
class GameObject;

// How each component type's state goes into a snapshot and back.
class SnapshotTypes {
 public:
  struct Ops {
    // A new slot holding a copy of the component's state, and copies into an existing one.
    void* (*create)(const Component&) = nullptr;
    void (*save)(void* slot, const Component&) = nullptr;
    void (*restore)(Component&, const void* slot) = nullptr;
    void (*destroy)(void* slot) = nullptr;
  };

  // The engine's own component types.
  SnapshotTypes();

  // T's copy constructor and copy assignment hold all its play state (Component's own copy
  // takes nothing of the owner's identity). The usual entry for a game component.
  template <class T>
  void copied() {
    static_assert(std::is_base_of_v<Component, T>);
    Ops ops;
    ops.create = [](const Component& c) -> void* { return new T(static_cast<const T&>(c)); };
    ops.save = [](void* slot, const Component& c) { *static_cast<T*>(slot) = static_cast<const T&>(c); };
    ops.restore = [](Component& c, const void* slot) { static_cast<T&>(c) = *static_cast<const T*>(slot); };
    ops.destroy = [](void* slot) { delete static_cast<T*>(slot); };
    ops_[std::type_index(typeid(T))] = ops;
  }
  // T keeps its play state in a `T::Kept` that `T::keep(Kept&) const` fills and
  // `T::putBack(const Kept&)` puts back (state with links a plain copy would break).
  template <class T>
  void kept() {
    using K = typename T::Kept;
    Ops ops;
    ops.create = [](const Component& c) -> void* {
      auto* k = new K();
      static_cast<const T&>(c).keep(*k);
      return k;
    };
    ops.save = [](void* slot, const Component& c) { static_cast<const T&>(c).keep(*static_cast<K*>(slot)); };
    ops.restore = [](Component& c, const void* slot) { static_cast<T&>(c).putBack(*static_cast<const K*>(slot)); };
    ops.destroy = [](void* slot) { delete static_cast<K*>(slot); };
    ops_[std::type_index(typeid(T))] = ops;
  }
  // Nothing of T changes in play.
  template <class T>
  void fixed() {
    ops_[std::type_index(typeid(T))] = Ops{};
  }

  // Null when the type has no entry; an entry with no create is a fixed type.
  const Ops* find(const std::type_info& type) const {
    auto it = ops_.find(std::type_index(type));
    return it == ops_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::type_index, Ops> ops_;
};

// One tick of a running scene.
class Snapshot {
 public:
  Snapshot();
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  Snapshot(Snapshot&&) noexcept;
  Snapshot& operator=(Snapshot&&) noexcept;

  // Saves the engine's scene as it stands between two ticks. False, with `why` set, when the
  // scene holds something no snapshot can keep (a component type with no entry, a running
  // coroutine); the snapshot is then empty.
  bool save(Engine& engine, std::int64_t tick, std::string& why);
  // Puts the saved moment back: objects made since are destroyed, and the scene, its physics
  // and the engine's clocks, random numbers, input and store stand as they did. Events the
  // restore itself sets off are taken back when the event log holds lines back.
  void restore(Engine& engine) const;
  bool valid() const { return valid_; }
  // No longer a moment to go back to; its room is kept for the next save.
  void forget() {
    valid_ = false;
    tick_ = -1;
  }
  std::int64_t tick() const { return tick_; }
  // The event log's held mark when this was saved (a rollback drops the lines held after).
  std::size_t heldEvents() const { return heldEvents_; }

  struct Data;

 private:
  std::unique_ptr<Data> data_;
  bool valid_ = false;
  std::int64_t tick_ = -1;
  std::size_t heldEvents_ = 0;
};

// The last `size` ticks' snapshots, reusing their room (a save into a warm ring allocates
// little or nothing).
class SnapshotRing {
 public:
  static constexpr std::size_t kDefaultSize = 16;
  explicit SnapshotRing(std::size_t size = kDefaultSize);
  // Saves tick `tick` over the oldest; false (and why) as Snapshot::save.
  bool save(Engine& engine, std::int64_t tick, std::string& why);
  // The snapshot of that tick, or null when the ring no longer (or never) held it.
  const Snapshot* find(std::int64_t tick) const;
  // The oldest tick held, or -1 when none is. Saves made before a rollback and taken back
  // still pushed older ticks out: after going back, the ring reaches less far.
  std::int64_t oldest() const;
  // Forgets every tick after `tick` (they are played again after a restore).
  void dropAfter(std::int64_t tick);
  std::size_t size() const { return slots_.size(); }

 private:
  std::vector<Snapshot> slots_;
  std::size_t next_ = 0;
};

}  // namespace pa
