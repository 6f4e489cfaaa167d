#pragma once
// Components on the on-screen control widgets. They hold references for the scene and do
// nothing at run time: the buttons' presses are bound straight to the ball's operations.
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class Ball;
class Image;

class Shoot : public Component {
 public:
  pa::Ball* Ball = nullptr;
  Image* myImage = nullptr;
  void awake() override;
};

class Pass : public Component {
 public:
  pa::Ball* Ball = nullptr;
  Image* myImage = nullptr;
  void awake() override;
};

class JoystickDisabler : public Component {};

// Shows the on-screen sticks and buttons once the screen has been touched. Hidden, they leave
// the keyboard and gamepads in charge: a shown stick overrides its side's gamepad direction.
class TouchControls : public Component {
 public:
  std::vector<GameObject*> widgets;
  void update() override;
};

class PlatformsWithoutDPad : public Component {
 public:
  std::vector<GameObject*> gos;
  void start() override;
};

}  // namespace pa
