#pragma once
// The physics of one scene, on Bullet. Created by the first collider of a scene and dropped with
// it. Each fixed step syncs moved transforms into the simulation, advances it by one step,
// writes dynamic bodies back and then, outside the simulation, tells the components of both
// objects about contacts (enter, stay, exit) and trigger volumes (enter, exit).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  vec3 point{0.0f};
  vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
};

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  void fixedStep(float dt) override;
  // At the end of every tick Bullet is brought up to date with what game code changed (a
  // capsule shortened, a body made kinematic), as a ray cast would: between two ticks no
  // rebuild waits, so a snapshot taken there holds every body as it will step.
  void lateUpdate(float dt) override;
  void onObjectDestroyed(GameObject& obj) override;

  vec3 gravity() const;
  void setGravity(const vec3& g);

  // Layers are the objects' layer names. Every pair of layers collides unless switched off here.
  void setLayerCollision(std::string_view a, std::string_view b, bool collide);
  bool layersCollide(std::string_view a, std::string_view b) const;

  // Nearest non-trigger collider along the ray on the given layer (any layer when empty).
  std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                    std::string_view layer = {});

  // Colliders currently simulated.
  std::size_t colliderCount() const;

  // Snapshots: what the world carries from step to step (every body's motion, the colliders'
  // bookkeeping, the pairs touching after the last step). Contact points and pair order need
  // no keeping: every step starts its pairs' points afresh and solves them in collider order,
  // so a world put back steps as the original did.
  struct Kept;
  struct KeptDeleter {
    void operator()(Kept* k) const;
  };
  using KeptPtr = std::unique_ptr<Kept, KeptDeleter>;
  // Into `reuse` when given (its room is kept), else into a new one.
  KeptPtr keep(KeptPtr reuse) const;
  // After the colliders' and bodies' components are back as they were.
  void putBack(const Kept& kept);

 private:
  friend class Collider;
  friend class Rigidbody;
  void add(Collider& c);
  void remove(Collider& c);
  // The Rigidbody of this object came or went: its colliders are rebuilt at the next step.
  void bodyChanged(GameObject& obj);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pa
