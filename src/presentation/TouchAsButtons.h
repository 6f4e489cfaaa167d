#pragma once
// In an online match the on-screen stick and buttons press person 1's input names, as a pad
// would, instead of steering the ball's side directly: what this machine's person does must
// travel to the other machine, and only input names travel. The stick's direction becomes the
// four direction buttons past a dead zone; the pass button is a tap of two frames.
#include "platform/core/Component.h"

namespace pa {

class OnScreenJoystick;

class TouchAsButtons : public Component {
 public:
  // A stick pushed less than this far presses no direction (as a pad's stick).
  static constexpr float kDeadZone = 0.4f;

  OnScreenJoystick* stick = nullptr;

  void awake() override;
  void update() override;

  void Shoot();
  void ShootUp();
  void Pass();

 private:
  int passFrames_ = 0;
};

}  // namespace pa
