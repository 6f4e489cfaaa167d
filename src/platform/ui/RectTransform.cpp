/*
 * Works out a widget's rectangle from its parent's and fills in the anchors and pivot for the
 * common placements.
 */
#include "platform/ui/RectTransform.h"

namespace pa {

void RectTransform::setAnchor(Anchor anchor) {
  vec2 a{0.5f};
  switch (anchor) {
    case Anchor::TopLeft:
      a = {0, 1};
      break;
    case Anchor::Top:
      a = {0.5f, 1};
      break;
    case Anchor::TopRight:
      a = {1, 1};
      break;
    case Anchor::Left:
      a = {0, 0.5f};
      break;
    case Anchor::Center:
      a = {0.5f, 0.5f};
      break;
    case Anchor::Right:
      a = {1, 0.5f};
      break;
    case Anchor::BottomLeft:
      a = {0, 0};
      break;
    case Anchor::Bottom:
      a = {0.5f, 0};
      break;
    case Anchor::BottomRight:
      a = {1, 0};
      break;
    case Anchor::Stretch:
      anchorMin = {0, 0};
      anchorMax = {1, 1};
      pivot = {0.5f, 0.5f};
      return;
  }
  // Equal anchors span nothing of the parent, so `sizeDelta` becomes the widget's whole size.
  anchorMin = anchorMax = pivot = a;
}

void RectTransform::place(Anchor anchor, const vec2& offset, const vec2& size) {
  setAnchor(anchor);
  anchoredPosition = offset;
  sizeDelta = size;
}

// Example: in a parent of 800 by 600 at 0,0, a TopRight widget of 100 by 50 with offset -10,-10
// has its pivot at 790,590 and so its lower left corner at 690,540.
Rect RectTransform::rectIn(const Rect& parent) const {
  const vec2 origin{parent.x, parent.y};
  const vec2 extent{parent.width, parent.height};
  const vec2 a0 = origin + anchorMin * extent;
  const vec2 a1 = origin + anchorMax * extent;
  const vec2 size = (a1 - a0) + sizeDelta;
  const vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
  const vec2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

}  // namespace pa
