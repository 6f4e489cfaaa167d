#pragma once
// What a contact callback receives. Normals point from the other collider toward the receiver.
#include <vector>

#include "platform/math/Math.h"

namespace pa {

class GameObject;
class Collider;
class Rigidbody;

struct ContactPoint {
  vec3 point{0.0f};
  vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  vec3 relativeVelocity{0.0f};
  float relativeSpeed = 0.0f;  // length of the relative velocity at first contact
  std::vector<ContactPoint> contacts;
};

}  // namespace pa
