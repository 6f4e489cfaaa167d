/*
 * Turns elapsed game time into a share and lets an inner group cut the full picture to it.
 */
#include "presentation/Progress.h"

#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"

namespace pa {

void Progress::update() {
  barDisplay = static_cast<float>(time().time()) * kFillPerSecond;
}

void Progress::onGUI() {
  Gui& gui = Gui::of(engine());
  gui.beginGroup({pos.x, pos.y, size.x, size.y});
  gui.box({0.0f, 0.0f, size.x, size.y}, emptyTex);
  // At 10 s the share is 0.5, so 30 of 60 units show.
  gui.beginGroup({0.0f, 0.0f, size.x * barDisplay, size.y});
  gui.box({0.0f, 0.0f, size.x, size.y}, fullTex);
  gui.endGroup();
  gui.endGroup();
}

}  // namespace pa
