#pragma once
// Keeps a shadow lying flat on the ground whatever its parent does: its world rotation is
// reset late in every frame.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Shadow : public Component {
 public:
  static constexpr vec3 kFlat{-90.0f, 0.0f, 0.0f};
  vec3 prueba{0.0f};

  void lateUpdate() override;
};

}  // namespace pa
