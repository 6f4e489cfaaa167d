/*
 * Derives the canvas scale and area from the window size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace pa {

float Canvas::scaleFactor(int w, int h) {
  // The tighter axis wins: 2560x720 gives min(2, 1) = 1. The floor keeps canvasRect() from
  // dividing by zero.
  return std::max(1e-3f, std::min(static_cast<float>(w) / kReferenceWidth, static_cast<float>(h) / kReferenceHeight));
}

Rect Canvas::canvasRect(int w, int h) {
  const float s = scaleFactor(w, h);
  return {0.0f, 0.0f, static_cast<float>(w) / s, static_cast<float>(h) / s};
}

}  // namespace pa
