/*
 * Counts the frames the watched object has been showing and lets the flash routine start its timed
 * display on the count's first frame.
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
    // Back at zero, the next showing can flash again.
    wstrzymacz = 0.0f;
  }
}

Steps Nitroactive::flash() {
  return Steps()
      .thenIf([this] {
        if (wstrzymacz >= 1.0f || !itself) return false;
        itself->setActive(true);
        return true;
      })
      .wait(kFlashSeconds)
      .then([this] { itself->setActive(false); });
}

}  // namespace pa
