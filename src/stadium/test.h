#pragma once
// The tilt follower: its object leans with person 1's stick, forward and back with the
// ball's vertical stick value and sideways with the "Horizontal" axis, easing there.
#include "platform/core/Component.h"

namespace pa {

class Ball;
class CoreGame;

class test : public Component {
 public:
  test() { markPictureOnly(); }
  pa::CoreGame* coreGame = nullptr;
  pa::Ball* Ball = nullptr;
  float smooth = 2.0f;
  float tiltAngle = 30.0f;  // degrees at a full stick
  float horyzontek = 0.0f;

  void update() override;
};

}  // namespace pa
