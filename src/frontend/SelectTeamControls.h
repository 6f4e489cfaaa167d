#pragma once
// Team selection from a keyboard, a gamepad or a cabinet's buttons: person 1's up and down
// step the home chooser, person 2's up and down (or person 1's right and left, for one person
// alone) the visiting chooser, the confirm button presses the play button and person 1's pass
// button the reward advert button while it is offered.
#include "platform/core/Component.h"

namespace pa {

class AdsManagerMoj;
class SceneButton;
class SelectTeamManager;

class SelectTeamControls : public Component {
 public:
  SelectTeamManager* home = nullptr;
  SelectTeamManager* visiting = nullptr;
  SceneButton* play = nullptr;
  AdsManagerMoj* ads = nullptr;

  void update() override;
};

}  // namespace pa
