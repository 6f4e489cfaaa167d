/*
 * Sizes and centres a window by integer arithmetic alone, with guessed borders standing in for
 * unknown ones.
 */
#include "platform/app/WindowPlacement.h"

#include <algorithm>

namespace pa {

Borders guessBorders(int w, int h, const PixelRect& usable) {
  if (w <= usable.w && h <= usable.h) return {};
  return {kFrameAllowanceX, kFrameAllowanceY, kFrameAllowanceX, kFrameAllowanceX};
}

PixelRect fitInside(int w, int h, const PixelRect& usable, const Borders& b) {
  PixelRect r;
  // At least 1, since std::clamp needs its upper bound no lower than 1 even when borders fill the
  // area.
  const int roomW = std::max(1, usable.w - b.left - b.right);
  const int roomH = std::max(1, usable.h - b.top - b.bottom);
  r.w = std::clamp(w, 1, roomW);
  r.h = std::clamp(h, 1, roomH);
  r.x = usable.x + b.left + (roomW - r.w) / 2;
  r.y = usable.y + b.top + (roomH - r.h) / 2;
  return r;
}

}  // namespace pa
