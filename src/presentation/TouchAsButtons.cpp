/*
 * Presses arrive by name through the receivers registered in awake, while update polls the stick
 * and rewrites the direction buttons each frame. The shoot button stays down from Shoot() until
 * ShootUp(); a pass has no release call, so a countdown in update lets it go.
 */
#include "presentation/TouchAsButtons.h"

#include "match/InputNames.h"
#include "platform/input/Input.h"
#include "platform/ui/OnScreenJoystick.h"

namespace pa {

namespace {
constexpr const names::PersonButtons& kNames = names::kPerson1;
}  // namespace

void TouchAsButtons::awake() {
  registerReceiver("Shoot", [this] { Shoot(); });
  registerReceiver("ShootUp", [this] { ShootUp(); });
  registerReceiver("Pass", [this] { Pass(); });
}

void TouchAsButtons::Shoot() {
  input().setButton(kNames.shoot, true, Input::Touch);
}
void TouchAsButtons::ShootUp() {
  input().setButton(kNames.shoot, false, Input::Touch);
}

void TouchAsButtons::Pass() {
  input().setButton(kNames.pass, true, Input::Touch);
  passFrames_ = 2;
}

void TouchAsButtons::update() {
  Input& in = input();
  // This comes before the stick check so that a pass is released even without a stick.
  if (passFrames_ > 0 && --passFrames_ == 0) in.setButton(kNames.pass, false, Input::Touch);
  if (!stick) return;
  const float h = stick->horizontal(), v = stick->vertical();
  in.setButton(kNames.right, h > kDeadZone, Input::Touch);
  in.setButton(kNames.left, h < -kDeadZone, Input::Touch);
  in.setButton(kNames.forward, v > kDeadZone, Input::Touch);
  in.setButton(kNames.back, v < -kDeadZone, Input::Touch);
}

}  // namespace pa
