#include "frontend/NavigationButtons.h"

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
}

Routine SceneButton::LoadScene(std::string _name) {
  co_await wait(wait_);
  engine().scenes().loadScene(_name);
}

}  // namespace pa
