#pragma once
// The two possession bars of the match screen. The field players write their side's
// possession count here every frame; 700 counts stand for a full bar (the turbo's charge).
#include "platform/core/Component.h"

namespace pa {

class Player;

class ProgressBarBehaviour : public Component {
 public:
  pa::Player* Player = nullptr;
  float procenty = 0.0f;
};

class ProgressBarBehaviour1 : public Component {
 public:
  pa::Player* Player = nullptr;
  float procenty1 = 0.0f;
};

}  // namespace pa
