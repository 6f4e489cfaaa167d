#pragma once
// The pointers on the markers under the steered players: each turns its marker toward where
// its side's stick points, in the match camera's axes, and keeps the last direction while the
// stick is centred. The ball tells each marker which player it follows.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class CoreGame;
class Player;

// Turns the pointer to `h`, `v` (a stick) in the axes of `axes`. Exactly centred does nothing.
void pointSelector(Transform& pointer, const Transform& axes, float h, float v);

class RotateSelector : public Component {
 public:
  RotateSelector() { markPictureOnly(); }
  // The marker model lies flat once turned by this after looking along the stick.
  static constexpr vec3 kModelTurn{90.0f, 180.0f, 0.0f};

  float speedRotation = 90.0f;
  Player* player = nullptr;

  void start() override;
  void update() override;

 private:
  CoreGame* coreGame = nullptr;
};

class RotateSelector1 : public Component {
 public:
  RotateSelector1() { markPictureOnly(); }
  float speedRotation = 90.0f;
  Player* player1 = nullptr;

  void start() override;
  void update() override;

 private:
  CoreGame* coreGame = nullptr;
};

}  // namespace pa
