/*
 * A prompt with two states: update() opens it on Escape, and while it is open takes the keys that
 * quit, show the options panel or call close(). Opening stores the time scale and close() puts it
 * back, so a game that is paused here depends on the two staying paired.
 */
#include "frontend/QuitPrompt.h"

#include "frontend/OptionsMenu.h"
#include "platform/core/Engine.h"

namespace pa {

void QuitPrompt::start() {
  if (panel) panel->setActive(false);
}

void QuitPrompt::update() {
  Input& in = input();
  if (!asking_) {
    if (!in.getKeyDown("escape")) return;
    asking_ = true;
    if (panel) panel->setActive(true);
    if (pausesGame) {
      // Read before the scale is set to zero; in the other order close() would restore 0 and the
      // match would stay frozen.
      scaleBefore_ = time().timeScale();
      engine().time().setTimeScale(0.0f);
    }
    engine().events().emit("quit_prompt", {{"open", true}});
    return;
  }
  if (options) {
    // The panel has the keys while it is open, and the frame it closed in.
    if (options->gameObject().activeSelf() || options->closedFrame() == time().frameCount()) return;
    if (in.getKeyDown("o")) {
      if (panel) panel->setActive(false);
      options->gameObject().setActive(true);
      return;
    }
  }
  if (in.getKeyDown("y") || in.getKeyDown("return")) {
    engine().events().emit("quit", {});
    engine().requestQuit();
    return;
  }
  if (in.getKeyDown("escape") || in.getKeyDown("n")) close();
}

void QuitPrompt::close() {
  asking_ = false;
  if (panel) panel->setActive(false);
  if (pausesGame) engine().time().setTimeScale(scaleBefore_);
  engine().events().emit("quit_prompt", {{"open", false}});
}

}  // namespace pa
