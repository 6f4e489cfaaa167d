/*
 * Translates SDL's keyboard, gamepad and joystick events into DeviceInput calls, and opens and
 * closes devices as they come and go. handle looks a device up by SDL's instance id, which maps to
 * a small slot number that keeps its holds apart from the others'. A joystick without a gamepad
 * mapping gets a raw slot on a cabinet; otherwise it shares the pads' slots and plays as a pad.
 * Pad buttons and hat directions go through padControl, which also notes presses in the live
 * bindings.
 */
#include "platform/input/internal/SdlDevices.h"

#include <iterator>
#include <string>

#include "platform/core/Log.h"

namespace pa {

SdlDevices::~SdlDevices() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  for (auto& [id, joy] : joysticks_) SDL_JoystickClose(joy);
}

// Gives the lowest number not in use: with slots 0 and 2 taken a new device gets 1, and a freed
// slot is handed out again.
int SdlDevices::freeSlot(const std::map<SDL_JoystickID, int>& used) const {
  for (int slot = 0;; ++slot) {
    bool taken = false;
    for (const auto& [id, s] : used) taken = taken || s == slot;
    if (!taken) return slot;
  }
}

namespace {

// An unmapped joystick's first buttons, in the order most pads report them.
constexpr const char* kJoystickButtons[] = {"a", "b", "x", "y", "leftshoulder", "rightshoulder", "back", "start"};

}  // namespace

void SdlDevices::padControl(int slot, const char* control, bool down) {
  devices_.padButton(slot, sideOf(slot), control, down);
  if (down && live_) live_->notePadPress(sideOf(slot), control);
}

bool SdlDevices::handle(const SDL_Event& e) {
  // Sint16 runs from -32768 to 32767, so each side is divided by its own limit and the ends reach
  // exactly -1 and 1.
  auto axisValue = [](Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A key kept down sends repeats; its hold is already in place, so they are swallowed.
      if (e.key.repeat) return true;
      devices_.key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) return true;
      // The added event carries a device index while the later events carry the instance id, so
      // the id is asked for once the pad is open and serves as the key of the maps.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        // SDL counts the opens of a device; this close undoes the second one and leaves the stored
        // handle open.
        SDL_GameControllerClose(pad);
        return true;
      }
      pads_[id] = pad;
      // The right side runs first, before [] adds the entry; otherwise the new entry's 0 would
      // make slot 0 look taken.
      padSlots_[id] = freeSlot(padSlots_);
      const char* name = SDL_GameControllerName(pad);
      log_.debug("gamepad " + std::to_string(padSlots_[id] + 1) + " connected: " + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      // The holds are released while the slot is still known, and pads_ is erased last because the
      // iterator supplies the id and the handle until then.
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
      const char* control =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (!control) return true;
      padControl(it->second, control, e.type == SDL_CONTROLLERBUTTONDOWN);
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
      const char* name = SDL_JoystickName(joy);
      if (cabinet_) {
        joystickSlots_[id] = freeSlot(joystickSlots_);
        log_.debug(std::string("joystick connected: ") + (name ? name : "unnamed"));
      } else {
        padSlots_[id] = freeSlot(padSlots_);
        log_.debug("joystick " + std::to_string(padSlots_[id] + 1) +
                   " connected as a pad: " + (name ? name : "unnamed"));
      }
      return true;
    }
    case SDL_JOYDEVICEREMOVED: {
      auto it = joysticks_.find(e.jdevice.which);
      if (it == joysticks_.end()) return true;
      if (auto raw = joystickSlots_.find(it->first); raw != joystickSlots_.end()) {
        devices_.releaseJoystick(raw->second);
        joystickSlots_.erase(raw);
      } else if (auto pad = padSlots_.find(it->first); pad != padSlots_.end()) {
        devices_.releasePad(pad->second);
        padSlots_.erase(pad);
      }
      SDL_JoystickClose(it->second);
      hats_.erase(it->first);
      joysticks_.erase(it);
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const bool down = e.type == SDL_JOYBUTTONDOWN;
      // SDL reports a mapped gamepad's buttons as joystick events too. The joysticks_ check below
      // lets through only sticks opened as plain joysticks, so a pad's press is not handled twice.
      // Buttons past the end of the table are ignored.
      if (auto it = joystickSlots_.find(e.jbutton.which); it != joystickSlots_.end()) {
        devices_.joystickButton(it->second, e.jbutton.button, down);
      } else if (auto pad = padSlots_.find(e.jbutton.which); pad != padSlots_.end() && joysticks_.count(pad->first) &&
                                                             e.jbutton.button < std::size(kJoystickButtons)) {
        padControl(pad->second, kJoystickButtons[e.jbutton.button], down);
      }
      return true;
    }
    case SDL_JOYAXISMOTION: {
      if (auto it = joystickSlots_.find(e.jaxis.which); it != joystickSlots_.end()) {
        devices_.joystickAxis(it->second, e.jaxis.axis, axisValue(e.jaxis.value));
      } else if (auto pad = padSlots_.find(e.jaxis.which);
                 pad != padSlots_.end() && joysticks_.count(pad->first) && e.jaxis.axis < 2) {
        devices_.padAxis(pad->second, sideOf(pad->second), e.jaxis.axis == 0 ? "leftx" : "lefty",
                         axisValue(e.jaxis.value));
      }
      return true;
    }
    case SDL_JOYHATMOTION: {
      auto pad = padSlots_.find(e.jhat.which);
      if (pad == padSlots_.end() || !joysticks_.count(pad->first) || e.jhat.hat != 0) return true;
      const struct {
        Uint8 bit;
        const char* control;
      } hat[] = {{SDL_HAT_UP, "dpup"}, {SDL_HAT_DOWN, "dpdown"}, {SDL_HAT_LEFT, "dpleft"}, {SDL_HAT_RIGHT, "dpright"}};
      // Only the directions that changed: a diagonal added to a held direction is one press.
      Uint8& was = hats_[pad->first];
      // From up (1) to right (2) the differing bits are 3, so up is released and then right is
      // pressed. From up to up-right (3) they are 2, and just right is pressed.
      for (const auto& h : hat) {
        if ((was ^ e.jhat.value) & h.bit) padControl(pad->second, h.control, (e.jhat.value & h.bit) != 0);
      }
      was = e.jhat.value;
      return true;
    }
    // The cases above answer true even for an event they ignore; false means the type is not
    // handled here.
    default:
      return false;
  }
}

}  // namespace pa
