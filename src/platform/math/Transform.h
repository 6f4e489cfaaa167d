#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace pa {

class GameObject;

enum class Space : std::int32_t { Self, World };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // World placement.
  vec3 position() const;
  void setPosition(const vec3& p);
  quat rotation() const;
  void setRotation(const quat& q);
  vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(const vec3& e) { setRotation(eulerToQuat(e)); }
  vec3 lossyScale() const;

  // Placement relative to the parent.
  const vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const vec3& p);
  const quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const quat& q);
  vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalEulerAngles(const vec3& e) { setLocalRotation(eulerToQuat(e)); }
  const vec3& localScale() const { return localScale_; }
  void setLocalScale(const vec3& s);

  // The object's own axes in world space.
  vec3 forward() const { return rotation() * kForward; }
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }

  // Point conversion includes scale; direction conversion is rotation only.
  vec3 transformPoint(const vec3& local) const;
  vec3 inverseTransformPoint(const vec3& world) const;
  vec3 transformDirection(const vec3& local) const { return rotation() * local; }
  vec3 inverseTransformDirection(const vec3& world) const { return glm::inverse(rotation()) * world; }

  void lookAt(const vec3& point, const vec3& up = kUp);
  void rotate(const vec3& eulerDegrees, Space space = Space::Self);
  void translate(const vec3& delta, Space space = Space::Self);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  Transform* parent() const { return parent_; }
  // Keeps the world placement when `worldPositionStays` (the default), else keeps the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  Transform* find(const char* name) const;  // direct child by name

  // Grows on every change of this transform (not of its parents); the physics layer uses it
  // to notice that game code moved a body.
  std::uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Snapshot;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  vec3 localPosition_{0.0f};
  quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
};

}  // namespace pa
