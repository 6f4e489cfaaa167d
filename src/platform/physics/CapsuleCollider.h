#pragma once
// A capsule collider: players and keepers stand in one. Height is the full length including the
// two caps; the axis is 0 (x), 1 (y) or 2 (z) in the object's frame. All of it may change at run
// time: the dribbling player's capsule is halved and a diving keeper's capsule is laid sideways.
#include <algorithm>

#include "platform/physics/Collider.h"

namespace pa {

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1)
      : Collider(Kind::Capsule), radius_(radius), height_(height), direction_(std::clamp(direction, 0, 2)) {}
  float radius() const { return radius_; }
  void setRadius(float r) { change(radius_, r); }
  float height() const { return height_; }
  void setHeight(float h) { change(height_, h); }
  int direction() const { return direction_; }
  void setDirection(int axis) { change(direction_, std::clamp(axis, 0, 2)); }

 private:
  float radius_;
  float height_;
  int direction_;
};

}  // namespace pa
