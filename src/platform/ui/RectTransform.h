#pragma once
// Where a widget sits inside its parent's rectangle: anchors (fractions of the parent, 0,0 the
// bottom left), a pivot inside the widget, an offset of the pivot from the anchor point and a
// size. With anchors apart the widget stretches with its parent and `sizeDelta` is the extra.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace pa {

enum class Anchor : std::int32_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  Stretch
};

class RectTransform : public Component {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 anchoredPosition{0.0f};
  vec2 sizeDelta{100.0f};

  // Anchors and pivot at a parent edge, corner, the centre, or stretched over the parent.
  void setAnchor(Anchor anchor);
  // Shorthand: the pivot goes to the anchor, so `offset` is the distance of the widget's
  // matching corner or edge from the parent's (the centre for Center).
  void place(Anchor anchor, const vec2& offset, const vec2& size);

  // The widget's rectangle for a given parent rectangle.
  Rect rectIn(const Rect& parent) const;
};

}  // namespace pa
