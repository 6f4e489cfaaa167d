/*
 * Both arrows register their click receiver at awake and pass a press to their chooser; without a
 * chooser it does nothing.
 */
#include "frontend/OnClickUp.h"

#include "frontend/SelectTeamManager.h"

namespace pa {

void OnClickUp::awake() {
  registerReceiver("OnClick", [this] { OnClick(); });
}
void OnClickUp::OnClick() {
  if (selectTeamManager) selectTeamManager->Up();
}

void OnClickDown::awake() {
  registerReceiver("OnClick", [this] { OnClick(); });
}
void OnClickDown::OnClick() {
  if (selectTeamManager) selectTeamManager->Down();
}

}  // namespace pa
