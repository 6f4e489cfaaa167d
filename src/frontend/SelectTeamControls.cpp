/*
 * Polls the buttons on each update and passes presses on to the linked choosers, play button and
 * adverts object. It keeps no state of its own: wrapping and skipping a taken team happen inside
 * the choosers' Up and Down. A link left null turns off its own buttons and leaves the others
 * working.
 */
#include "frontend/SelectTeamControls.h"

#include "ads/AdsManagerMoj.h"
#include "frontend/NavigationButtons.h"
#include "frontend/SelectTeamManager.h"
#include "platform/input/Input.h"

namespace pa {

namespace {

// The game's input names (docs/controls.md).
constexpr const char* kUp1 = "joystick button 5";
constexpr const char* kDown1 = "joystick button 6";
constexpr const char* kRight1 = "joystick button 3";
constexpr const char* kLeft1 = "joystick button 4";
constexpr const char* kUp2 = "joystick button 7";
constexpr const char* kDown2 = "joystick button 0";
constexpr const char* kConfirm = "joystick button 10";
constexpr const char* kPass1 = "joystick button 11";

}  // namespace

void SelectTeamControls::update() {
  const Input& in = input();
  if (home) {
    if (in.getButtonDown(kUp1)) home->Up();
    if (in.getButtonDown(kDown1)) home->Down();
  }
  if (visiting) {
    // The two buttons are joined by an or, so pressing both in the same frame still moves the
    // visiting chooser by one step, not two.
    if (in.getButtonDown(kUp2) || in.getButtonDown(kRight1)) visiting->Up();
    if (in.getButtonDown(kDown2) || in.getButtonDown(kLeft1)) visiting->Down();
  }
  if (play && in.getButtonDown(kConfirm)) play->OnClick();
  // Like the touch button, the key offers the reward only while the button is shown.
  if (ads && ads->ButtonRewarding && ads->ButtonRewarding->activeInHierarchy() && in.getButtonDown(kPass1)) {
    ads->ShowRewardedAd();
  }
}

}  // namespace pa
