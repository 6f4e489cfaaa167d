#pragma once
// Private to src/platform/physics: the Bullet side of one collider. Never included by a header
// that game code sees.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace pa {

class Collider;
class GameObject;
class Rigidbody;

enum class Motion : std::int32_t { Static, Kinematic, Dynamic };

struct ColliderHandle {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  std::uint64_t id = 0;  // creation order; keys pairs so reports come in a repeatable order
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  Rigidbody* rigidbody = nullptr;  // set when this collider carries its object's Rigidbody
  Motion motion = Motion::Static;
  bool trigger = false;
  bool built = false;
  bool forceRebuild = true;
  bool followsParent = false;  // a collider without a body of its own seen moving with its parent
  std::uint32_t colliderRevision = 0;
  std::uint32_t bodyRevision = 0;
  vec3 builtScale{1.0f};
  btTransform offset = btTransform::getIdentity();  // shape centre in the object's frame
  // Object placement last written into Bullet (or read back from it).
  vec3 lastPos{0.0f};
  quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 stepStartPos{0.0f};       // object position when the last step began
  vec3 stepVelocity{0.0f};       // linear velocity when the last step began
  btVector3 sweepFrom{0, 0, 0};  // body origin when the last step began
  float sweepRadius = 0.0f;
  int layer = 0;
  std::string layerName;
};

inline btVector3 toBt(const vec3& v) {
  return {v.x, v.y, v.z};
}
inline vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline quat toGlm(const btQuaternion& q) {
  return quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace pa
