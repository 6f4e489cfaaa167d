#pragma once
// A ball-shaped collider; the match ball carries one.
#include "platform/physics/Collider.h"

namespace pa {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : Collider(Kind::Sphere), radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r) { change(radius_, r); }

 private:
  float radius_;
};

}  // namespace pa
