#include "presentation/ScreenCapturing.h"

#include "platform/core/Engine.h"
#include "platform/input/LiveBindings.h"
#include "platform/render/Screen.h"

namespace pa {

void ScreenCapturing::update() {
  // A person who bound Space to one of their actions plays with it: no picture then.
  if (!input().getKeyDown(kKey) || LiveBindings::of(engine()).bindings().keyTargets(kKey)) return;
  Screen::of(engine()).captureScreenshot(kFile, kSuperSize);
}

}  // namespace pa
