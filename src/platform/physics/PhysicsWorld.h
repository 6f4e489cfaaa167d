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
