#include "frontend/QuitPrompt.h"

#include "frontend/OptionsMenu.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"

namespace pa {

void QuitPrompt::start() {
  if (panel) panel->setActive(false);
}

bool QuitPrompt::take(const char* key) {
  Input& in = input();
  if (!in.getKeyDownWhileBlocked(key)) return false;
  in.consume(key);
  return true;
}

void QuitPrompt::update() {
  Input& in = input();
  if (!asking_) {
    if (!in.getKeyDown("escape")) return;
    in.consume("escape");
    asking_ = true;
    if (panel) panel->setActive(true);
    if (pausesGame) {
      scaleBefore_ = time().timeScale();
      engine().time().setTimeScale(0.0f);
    }
    block(true);
    Gui::of(engine()).setCovered(true);
    engine().events().emit("quit_prompt", {{"open", true}});
    return;
  }
  if (options) {
    // The panel has the keys while it is open, and the frame it closed in.
    const bool panelOpen = options->gameObject().activeSelf();
    block(!panelOpen);
    if (panelOpen || options->closedFrame() == time().frameCount()) return;
  }
  // An advert over the question has the keys.
  if (in.blockedByOther(Input::Question)) return;
  if (options && take("o")) {
    // The panel gets the keys from the next frame: this "o" is also a player's button.
    if (panel) panel->setActive(false);
    options->gameObject().setActive(true);
    return;
  }
  if (take("y") || take("return")) {
    engine().events().emit("quit", {});
    engine().requestQuit();
    return;
  }
  if (take("escape") || take("n")) close();
}

// Over a match the keys are not held back: a paused match reads nothing that matters, and a
// replay, which never opens the question, must see the same presses the match saw.
void QuitPrompt::block(bool on) {
  input().setBlocked(on && !pausesGame, Input::Question);
}

void QuitPrompt::onDestroy() {
  if (!asking_) return;
  block(false);
  Gui::of(engine()).setCovered(false);
}

void QuitPrompt::close() {
  asking_ = false;
  if (panel) panel->setActive(false);
  if (pausesGame) engine().time().setTimeScale(scaleBefore_);
  block(false);
  Gui::of(engine()).setCovered(false);
  engine().events().emit("quit_prompt", {{"open", false}});
}

}  // namespace pa
