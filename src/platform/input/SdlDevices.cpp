/*
 * Translates SDL events into DeviceInput calls and owns the SDL handles of the pads and joysticks
 * it opens. An added device gets a handle and a slot, both stored under its SDL instance id; later
 * events look the slot up by that id and pass it on as the device number. Removal releases the
 * device's holds, closes the handle and forgets both entries. Events from a device with no entry
 * are consumed without effect.
 */
#include "platform/input/SdlDevices.h"

#include <string>

#include "platform/core/Log.h"

namespace pa {

SdlDevices::~SdlDevices() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  for (auto& [id, joy] : joysticks_) SDL_JoystickClose(joy);
}

int SdlDevices::freeSlot(const std::map<SDL_JoystickID, int>& used) const {
  // Gives the lowest free number. If the pad in slot 0 is unplugged while another keeps slot 1,
  // the next pad to arrive gets slot 0.
  for (int slot = 0;; ++slot) {
    bool taken = false;
    for (const auto& [id, s] : used) taken = taken || s == slot;
    if (!taken) return slot;
  }
}

bool SdlDevices::handle(const SDL_Event& e) {
  // The negative side of a Sint16 is one step longer, so each side has its own divisor: -32768
  // gives exactly -1 and 32767 exactly 1.
  auto axisValue = [](Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return true;
      // SDL gives an empty name for a key it cannot name, and DeviceInput::key() ignores that.
      devices_.key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event "which" is a device index, while the other device events carry the
      // instance id, so the id is read from the opened handle.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        // SDL counts opens of the same device, so this close only undoes the extra one and the
        // stored handle stays usable.
        SDL_GameControllerClose(pad);
        return true;
      }
      pads_[id] = pad;
      padSlots_[id] = freeSlot(padSlots_);
      const char* name = SDL_GameControllerName(pad);
      log_.debug("gamepad " + std::to_string(padSlots_[id] + 1) + " connected: " + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      // Holds are released while the slot is still known, since the slot decides which source bit
      // to clear.
      devices_.releasePad(padSlots_[it->first]);
      SDL_GameControllerClose(it->second);
      padSlots_.erase(it->first);
      pads_.erase(it);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = padSlots_.find(e.cbutton.which);
      if (it == padSlots_.end()) return true;
      const char* control = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (!control) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      devices_.padButton(it->second, sideOf(it->second), control, down);
      // Only presses are noted, and only when live bindings are attached.
      if (down && live_) live_->notePadPress(sideOf(it->second), control);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = padSlots_.find(e.caxis.which);
      if (it == padSlots_.end()) return true;
      const char* axis = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      if (axis) devices_.padAxis(it->second, sideOf(it->second), axis, axisValue(e.caxis.value));
      return true;
    }
    case SDL_JOYDEVICEADDED: {
      // Gamepads arrive here too; they are handled by the controller events above.
      if (SDL_IsGameController(e.jdevice.which)) return true;
      SDL_Joystick* joy = SDL_JoystickOpen(e.jdevice.which);
      if (!joy) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
      if (joysticks_.count(id)) {
        SDL_JoystickClose(joy);
        return true;
      }
      joysticks_[id] = joy;
      joystickSlots_[id] = freeSlot(joystickSlots_);
      const char* name = SDL_JoystickName(joy);
      log_.debug(std::string("joystick connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_JOYDEVICEREMOVED: {
      auto it = joysticks_.find(e.jdevice.which);
      if (it == joysticks_.end()) return true;
      // As with pads, the release needs the slot, so it comes before the entries are erased.
      devices_.releaseJoystick(joystickSlots_[it->first]);
      SDL_JoystickClose(it->second);
      joystickSlots_.erase(it->first);
      joysticks_.erase(it);
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      auto it = joystickSlots_.find(e.jbutton.which);
      if (it != joystickSlots_.end()) devices_.joystickButton(it->second, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
      return true;
    }
    case SDL_JOYAXISMOTION: {
      auto it = joystickSlots_.find(e.jaxis.which);
      if (it != joystickSlots_.end()) devices_.joystickAxis(it->second, e.jaxis.axis, axisValue(e.jaxis.value));
      return true;
    }
    default:
      // False tells the caller that the event was not a device event handled here.
      return false;
  }
}

}  // namespace pa
