#include "presentation/PauseSign.h"

#include "match/PauseResumeHUD.h"
#include "platform/core/GameObject.h"

namespace pa {

// Frames go on at time scale 0 (with no time passing), so the sign follows the button at once.
void PauseSign::update() {
  if (hud && sign && sign->activeSelf() != hud->bPaused) sign->setActive(hud->bPaused);
}

}  // namespace pa
