#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. Canvas layout uses
// it with y up (origin bottom left); the immediate-mode GUI with y down (origin top left).
#include <algorithm>

#include "platform/math/Math.h"

namespace pa {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(const vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The overlap of two rectangles; zero size when they do not meet.
  Rect intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  bool operator==(const Rect&) const = default;
};

}  // namespace pa
