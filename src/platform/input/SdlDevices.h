#pragma once
// Private to the window: SDL's keyboard, game-controller and joystick events into
// DeviceInput, with hot-plug. The first standard gamepad plays side 1 and the second side 2;
// a joystick SDL has no game-controller mapping for (a cabinet encoder) reports raw buttons.
#include <SDL.h>

#include <map>

#include "platform/input/DeviceInput.h"
#include "platform/input/LiveBindings.h"

namespace pa {

class Log;

class SdlDevices {
 public:
  // `live` (optional) says whether the pads' sides are swapped and hears each pad press.
  SdlDevices(DeviceInput& devices, Log& log, LiveBindings* live = nullptr) : devices_(devices), log_(log), live_(live) {}
  ~SdlDevices();
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;

  // True when the event was a device event and has been handled.
  bool handle(const SDL_Event& e);

 private:
  int freeSlot(const std::map<SDL_JoystickID, int>& used) const;

  DeviceInput& devices_;
  Log& log_;
  LiveBindings* live_;
  int sideOf(int slot) const { return live_ && live_->padsSwapped() && slot < 2 ? 1 - slot : slot; }
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, int> padSlots_;
  std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
  std::map<SDL_JoystickID, int> joystickSlots_;
};

}  // namespace pa
