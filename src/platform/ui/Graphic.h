#pragma once
// Base of the drawn widgets (Image, Text): a tint and whether the widget catches pointers.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Graphic : public Component {
 public:
  // Components above 1 are allowed (scenes pass 255 for white) and are clamped when drawn.
  vec4 color{1.0f};
  bool raycastTarget = true;

  // The tint as drawn: each component clamped to 0..1.
  vec4 drawColor() const { return glm::clamp(color, vec4(0.0f), vec4(1.0f)); }
};

}  // namespace pa
