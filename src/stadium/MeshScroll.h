#pragma once
// A mesh that glides in a loop: from where it is created to a fixed point in 40 s, then back
// to the start and again.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class MeshScroll : public Component {
 public:
  MeshScroll() { markPictureOnly(); }
  static constexpr vec3 kEnd{5.7f, -0.4f, -1.7f};
  static constexpr float kSeconds = 40.0f;

  void awake() override;
};

}  // namespace pa
