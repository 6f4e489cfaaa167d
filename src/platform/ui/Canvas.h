#pragma once
// The root of a screen-space UI: widgets below it are laid out on a 1280x720 reference canvas
// (origin bottom left, y up) scaled uniformly to fit the window; the canvas then extends to
// the window's edges so widgets anchored to an edge stay on it at any aspect ratio.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace pa {

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  std::int32_t sortingOrder = 0;  // higher draws on top

  // Reference pixels to screen pixels.
  static float scaleFactor(int screenWidth, int screenHeight);
  // The canvas area in reference pixels for a screen of this size.
  static Rect canvasRect(int screenWidth, int screenHeight);
};

}  // namespace pa
