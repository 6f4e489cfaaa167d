#pragma once
// The markers under the steered players. The ball tells each marker which player it follows.
#include "platform/core/Component.h"

namespace pa {

class Player;

class RotateSelector : public Component {
 public:
  Player* player = nullptr;
};

class RotateSelector1 : public Component {
 public:
  Player* player1 = nullptr;
};

}  // namespace pa
