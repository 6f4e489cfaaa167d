#pragma once
// A box collider: boards, goal posts, walls and most trigger volumes.
#include "platform/physics/Collider.h"

namespace pa {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(const vec3& size = vec3(1.0f)) : Collider(Kind::Box), size_(size) {}
  // Full edge lengths in the object's frame (scaled by the object's scale).
  const vec3& size() const { return size_; }
  void setSize(const vec3& s) { change(size_, s); }

 private:
  vec3 size_;
};

}  // namespace pa
