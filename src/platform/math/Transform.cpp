/*
 * Computes world placement on demand by walking up the parent chain, with no cached matrix, so a
 * moved parent is seen at the next read. World setters convert their argument into the parent's
 * space and end in the local setters, which raise the version counter that tells others this
 * transform was changed. Parent and child pointers are kept in step by setParent.
 */
#include "platform/math/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace pa {

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies scales axis by axis and ignores rotations between the levels, so under a turned,
// unevenly scaled parent it can differ from what the full matrix does.
vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setLocalPosition(const vec3& p) {
  localPosition_ = p;
  ++version_;
}

void Transform::setLocalRotation(const quat& q) {
  // Normalizing here keeps repeated small turns from drifting away from unit length.
  localRotation_ = glm::normalize(q);
  ++version_;
}

void Transform::setLocalScale(const vec3& s) {
  localScale_ = s;
  ++version_;
}

vec3 Transform::transformPoint(const vec3& local) const {
  const vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse: outermost parent first, then offset, rotation and scale. With
// position 5 and scale 2, world x 7 gives (7 - 5) / 2 = 1. An axis scaled to zero yields 0 instead
// of a division by zero.
vec3 Transform::inverseTransformPoint(const vec3& world) const {
  const vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  const vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::lookAt(const vec3& point, const vec3& up) {
  const vec3 dir = point - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, up));
}

void Transform::rotate(const vec3& e, Space space) {
  const quat q = eulerToQuat(e);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::translate(const vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Refuse to hang an object under its own descendant: the hierarchy would loop.
  for (const Transform* t = parent; t; t = t->parent_) {
    if (t == this) return;
  }
  // The world values must be read before parent_ changes, since they are computed through it.
  const vec3 wp = position();
  const quat wr = rotation();
  const vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    const vec3 ps = parent_ ? parent_->lossyScale() : vec3(1.0f);
    // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent axis keeps the
    // world value.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  ++version_;
}

Transform* Transform::find(const char* name) const {
  for (Transform* c : children_) {
    if (std::strcmp(c->gameObject().name().c_str(), name) == 0) return c;
  }
  return nullptr;
}

}  // namespace pa
