#include "presentation/TouchAsButtons.h"

#include "platform/input/Input.h"
#include "platform/ui/OnScreenJoystick.h"

namespace pa {

namespace {
constexpr const char* kUpName = "joystick button 5";
constexpr const char* kDownName = "joystick button 6";
constexpr const char* kLeftName = "joystick button 4";
constexpr const char* kRightName = "joystick button 3";
constexpr const char* kPassName = "joystick button 11";
constexpr const char* kShootName = "joystick button 10";
}  // namespace

void TouchAsButtons::awake() {
  registerReceiver("Shoot", [this] { Shoot(); });
  registerReceiver("ShootUp", [this] { ShootUp(); });
  registerReceiver("Pass", [this] { Pass(); });
}

void TouchAsButtons::Shoot() { input().setButton(kShootName, true, Input::Touch); }
void TouchAsButtons::ShootUp() { input().setButton(kShootName, false, Input::Touch); }

void TouchAsButtons::Pass() {
  input().setButton(kPassName, true, Input::Touch);
  passFrames_ = 2;
}

void TouchAsButtons::update() {
  Input& in = input();
  if (passFrames_ > 0 && --passFrames_ == 0) in.setButton(kPassName, false, Input::Touch);
  if (!stick) return;
  const float h = stick->horizontal(), v = stick->vertical();
  in.setButton(kRightName, h > kDeadZone, Input::Touch);
  in.setButton(kLeftName, h < -kDeadZone, Input::Touch);
  in.setButton(kUpName, v > kDeadZone, Input::Touch);
  in.setButton(kDownName, v < -kDeadZone, Input::Touch);
}

}  // namespace pa
