#include "frontend/NavigationButtons.h"

#include "platform/input/Input.h"

#include "match/GlobalControl.h"
#include "platform/core/Engine.h"

namespace pa {

void SceneButton::awake() {
  registerReceiver("OnClick", [this] { OnClick(); });
}

void SceneButton::OnClick() {
  before();
  startRoutine("LoadScene", LoadScene(target_));
}

void SceneButton::writeFriendly() {
  engine().settings().setString("KindCompetition", "Friendly");
}

void HomeButtonHUD::before() {
  engine().time().setTimeScale(1.0f);
  // Going home is not buying the next game: the title keeps the credits for a press.
  if (GlobalControl* g = GlobalControl::Instance(engine())) g->creditsHeld = true;
}

Routine SceneButton::LoadScene(std::string _name) {
  co_await wait(wait_);
  engine().scenes().loadScene(_name);
}

void OnlineButton::update() {
  if (input().getKeyDown("n")) OnClick();
}

}  // namespace pa
