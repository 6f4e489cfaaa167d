#pragma once
// The word on the paused picture: its sign shows while the pause button holds the game.
#include "platform/core/Component.h"

namespace pa {

class PauseResumeHUD;

class PauseSign : public Component {
 public:
  PauseResumeHUD* hud = nullptr;
  GameObject* sign = nullptr;
  void update() override;
};

}  // namespace pa
