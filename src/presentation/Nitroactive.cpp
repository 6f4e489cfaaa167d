/*
 * Counting the frames of a showing lets update start a routine on each of them while only the
 * first one switches the picture on and off.
 */
#include "presentation/Nitroactive.h"

#include "platform/core/GameObject.h"

namespace pa {

void Nitroactive::start() {
  if (itself) itself->setActive(false);
}

void Nitroactive::update() {
  if (nitroactive && nitroactive->activeSelf()) {
    startRoutine("flash", flash());
    wstrzymacz += 1.0f;
  } else {
    wstrzymacz = 0.0f;
  }
}

Routine Nitroactive::flash() {
  if (wstrzymacz >= 1.0f || !itself) co_return;
  itself->setActive(true);
  co_await wait(kFlashSeconds);
  itself->setActive(false);
}

}  // namespace pa
