#include "frontend/FriendlyMatch.h"

#include "platform/core/Engine.h"

namespace pa {

void FriendlyButton::awake() {
  registerReceiver("OnClick", [this] { OnClick(); });
}

void FriendlyButton::OnClick() {
  engine().settings().setString("KindCompetition", "Friendly");
  // Each press starts its own wait; the first load ends the scene and the others with it.
  startRoutine("LoadScene", LoadScene(scene_));
}

Routine FriendlyButton::LoadScene(std::string _name) {
  co_await wait(kWaitSeconds);
  engine().scenes().loadScene(_name);
}

}  // namespace pa
