#pragma once
// Turns device events (already named, no SDL types) into the game's input names through the
// bindings: keyboard keys, gamepads by side, and raw joysticks such as a cabinet's encoder
// (button N is "joystick button N", axis 0 "Horizontal", axis 1 "Vertical"). Each device
// holds its names with its own source bit, so unplugging one releases only what it held.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/input/Bindings.h"
#include "platform/input/Input.h"

namespace pa {

class DeviceInput {
 public:
  static constexpr float kStickThreshold = 0.5f;  // stick deflection that presses a direction
  static constexpr int kMaxDevices = 8;

  // `keySource` is the source bit the keyboard's holds carry (a script has a keyboard of its own).
  explicit DeviceInput(Input& input, Bindings bindings = {}, std::uint32_t keySource = Input::Keyboard);

  // Keyboard: the key's own name (lower case) is held, plus whatever it is bound to.
  void key(std::string_view keyName, bool down);
  // Gamepads: `side` 0 or 1 picks the map; `device` keeps each pad's holds apart.
  void padButton(int device, int side, std::string_view control, bool down);
  // Axes "leftx", "lefty" (-1 up .. 1 down), "lefttrigger", "righttrigger" in -1..1.
  void padAxis(int device, int side, std::string_view axis, float value);
  void joystickButton(int device, int button, bool down);
  void joystickAxis(int device, int axis, float value);

  // Releases everything a device held (unplugged, or the window lost focus).
  void releaseKeyboard();
  void releasePad(int device);
  void releaseJoystick(int device);

  const Bindings& bindings() const { return bindings_; }
  void setBindings(Bindings b) { bindings_ = std::move(b); }

  static std::uint32_t padSource(int device) { return 1u << (16 + (device % kMaxDevices)); }
  static std::uint32_t joystickSource(int device) { return 1u << (24 + (device % kMaxDevices)); }

 private:
  void physical(std::uint32_t source, const std::string& control, const std::vector<std::string>* targets, bool down);
  void hold(std::uint32_t source, const std::string& name, bool down);
  void release(std::uint32_t source);

  Input& input_;
  Bindings bindings_;
  std::uint32_t keySource_;
  // Physical controls held per source, each with the targets it pressed.
  std::map<std::pair<std::uint32_t, std::string>, std::vector<std::string>> held_;
  // How many held controls of a source press each name.
  std::map<std::pair<std::uint32_t, std::string>, int> counts_;
};

}  // namespace pa
