/*
 * Checks the space key once a frame and captures the engine's screen.
 */
#include "frontend/ScreenCapturing.h"

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace pa {

void ScreenCapturing::update() {
  if (input().getKeyDown("space")) Screen::of(engine()).captureScreenshot(kFile, kSuperSize);
}

}  // namespace pa
