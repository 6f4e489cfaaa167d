#pragma once
// An endless ground plane through the object's origin, facing the object's +y. Always static.
#include "platform/physics/Collider.h"

namespace pa {

class PlaneCollider : public Collider {
 public:
  PlaneCollider() : Collider(Kind::Plane) {}
};

}  // namespace pa
