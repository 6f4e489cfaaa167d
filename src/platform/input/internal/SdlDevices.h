#pragma once
// Private to the window: SDL's keyboard, game-controller and joystick events into
// DeviceInput, with hot-plug. The first pad plays side 1 and the second side 2 (the other
// way round when the sides are swapped). A joystick SDL has no game-controller mapping for
// is, on a cabinet (its encoder), raw: "joystick button N", axis 0 "Horizontal" (the coin
// signal) and axis 1 "Vertical". Anywhere else it is a pad of its own: its first two axes are
// the left stick, its first hat the d-pad and its first buttons a, b, x, y, the shoulders,
// back and start (the order most pads report them in), under the pad bindings of its side.
#include <SDL.h>

#include <map>

#include "platform/input/DeviceInput.h"
#include "platform/input/LiveBindings.h"

namespace pa {

class Log;

class SdlDevices {
 public:
  // `live` (optional) says whether the pads' sides are swapped and hears each pad press;
  // `cabinet` leaves unmapped joysticks raw.
  SdlDevices(DeviceInput& devices, Log& log, LiveBindings* live = nullptr, bool cabinet = false)
      : devices_(devices), log_(log), live_(live), cabinet_(cabinet) {}
  ~SdlDevices();
  SdlDevices(const SdlDevices&) = delete;
  SdlDevices& operator=(const SdlDevices&) = delete;

  // True when the event was a device event and has been handled.
  bool handle(const SDL_Event& e);

 private:
  int freeSlot(const std::map<SDL_JoystickID, int>& used) const;
  void padControl(int slot, const char* control, bool down);

  DeviceInput& devices_;
  Log& log_;
  LiveBindings* live_;
  int sideOf(int slot) const { return live_ && live_->padsSwapped() && slot < 2 ? 1 - slot : slot; }
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_JoystickID, int> padSlots_;
  bool cabinet_;
  // Unmapped joysticks: open handles; raw (cabinet) ones have a joystick slot, the others a
  // pad slot in padSlots_ beside the mapped pads.
  std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
  std::map<SDL_JoystickID, int> joystickSlots_;
  std::map<SDL_JoystickID, Uint8> hats_;  // each pad-like joystick's first hat as last seen
};

}  // namespace pa
