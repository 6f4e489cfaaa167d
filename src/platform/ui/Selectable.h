#pragma once
// Base of the widgets that take pointers (Button, OnScreenJoystick). The canvas hit-tests a
// pointer when it goes down and then sends its moves and its release to the widget it hit,
// wherever the pointer goes; several pointers (fingers) may hold one widget.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace pa {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Positions in reference-canvas units; `rect` is the widget's rectangle in the same units.
  virtual void pointerDown(std::int64_t /*id*/, const vec2& /*pos*/, const Rect& /*rect*/) {}
  virtual void pointerMove(std::int64_t /*id*/, const vec2& /*pos*/, const Rect& /*rect*/) {}
  virtual void pointerUp(std::int64_t /*id*/, const vec2& /*pos*/, const Rect& /*rect*/) {}
};

}  // namespace pa
