#pragma once
// The scoreboard: writes "home-visiting" to its own text widget after every frame.
#include "platform/core/Component.h"

namespace pa {

class CoreGame;

class ScoreHUD : public Component {
 public:
  CoreGame* coreGame = nullptr;
  void start() override;
  void lateUpdate() override;
};

}  // namespace pa
