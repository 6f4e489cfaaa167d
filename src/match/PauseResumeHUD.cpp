/*
 * A click flips bPaused together with the time scale, 0 or 1, and the picture. Without an Image
 * found in start, the pause still works and only the picture is skipped.
 */
#include "match/PauseResumeHUD.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace pa {

void PauseResumeHUD::awake() {
  registerReceiver("OnClick", [this] { OnClick(); });
}

void PauseResumeHUD::start() {
  sprite = getComponent<Image>();
}

void PauseResumeHUD::OnClick() {
  if (bPaused) {
    bPaused = false;
    if (sprite) sprite->sprite = pauseSprite;
    engine().time().setTimeScale(1.0f);
  } else {
    engine().time().setTimeScale(0.0f);
    bPaused = true;
    if (sprite) sprite->sprite = continueSprite;
  }
}

}  // namespace pa
