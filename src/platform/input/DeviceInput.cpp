/*
 * Turns raw key, gamepad and joystick events into named buttons and axes on Input, each under a
 * source number for its device. Button-like events pass through physical, which remembers what
 * each held control pressed, and then hold, which counts the presses of each name; joystick axes
 * go straight to Input. The release methods let go of everything a device still holds.
 */
#include "platform/input/DeviceInput.h"

#include <algorithm>
#include <cctype>

namespace pa {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

DeviceInput::DeviceInput(Input& input, Bindings bindings, std::uint32_t keySource)
    : input_(input), bindings_(std::move(bindings)), keySource_(keySource) {}

void DeviceInput::hold(std::uint32_t source, const std::string& name, bool down) {
  // A name not seen before starts at 0. Counting lets two controls of one source share a target:
  // pressing both gives 1, 2 and releasing both gives 1, 0, and Input hears only of the first
  // press and the last release.
  int& n = counts_[{source, name}];
  const int before = n;
  n = std::max(0, n + (down ? 1 : -1));
  if ((before == 0) == (n == 0)) return;
  if (name == kCoinTarget) {
    input_.setAxis("Horizontal", n > 0 ? 1.0f : 0.0f, source);
  } else {
    input_.setButton(name, n > 0, source);
  }
}

void DeviceInput::physical(std::uint32_t source, const std::string& control, const std::vector<std::string>* targets,
                           bool down) {
  const auto key = std::make_pair(source, control);
  auto it = held_.find(key);
  if (down) {
    if (it != held_.end()) return;  // repeats
    // Copied, since the pointer leads into the bindings or a caller's local list. An unbound
    // control is remembered with an empty list, so its repeats are ignored too.
    std::vector<std::string> pressed = targets ? *targets : std::vector<std::string>{};
    for (const auto& t : pressed) hold(source, t, true);
    held_.emplace(key, std::move(pressed));
  } else {
    if (it == held_.end()) return;
    // Release what the press pressed, even if the bindings changed in between.
    for (const auto& t : it->second) hold(source, t, false);
    held_.erase(it);
  }
}

void DeviceInput::key(std::string_view keyName, bool down) {
  const std::string name = lower(keyName);
  if (name.empty()) return;
  // A key presses its own name as well as its bound targets.
  std::vector<std::string> targets{name};
  if (const auto* bound = bindings_.keyTargets(name)) targets.insert(targets.end(), bound->begin(), bound->end());
  physical(keySource_, name, &targets, down);
}

// The side only picks the bindings. The held entry is keyed by device and control, so a release
// finds its press even if the side has changed.
void DeviceInput::padButton(int device, int side, std::string_view control, bool down) {
  const std::string c = lower(control);
  physical(padSource(device), c, bindings_.padTargets(side, c), down);
}

void DeviceInput::padAxis(int device, int side, std::string_view axis, float value) {
  const std::string a = lower(axis);
  if (a == "lefttrigger" || a == "righttrigger") {
    padButton(device, side, a, value > kStickThreshold);
    return;
  }
  // Both directions are updated on each event, so a stick thrown across its centre lets go of one
  // side before pressing the other. Releasing a direction that is not held does nothing.
  padButton(device, side, a + "-", value < -kStickThreshold);
  padButton(device, side, a + "+", value > kStickThreshold);
}

void DeviceInput::joystickButton(int device, int button, bool down) {
  const std::string name = "joystick button " + std::to_string(button);
  const std::vector<std::string> targets{name};
  physical(joystickSource(device), name, &targets, down);
}

void DeviceInput::joystickAxis(int device, int axis, float value) {
  // Devices report y growing downwards; the game's "Vertical" grows upwards.
  if (axis == 0) input_.setAxis("Horizontal", value, joystickSource(device));
  if (axis == 1) input_.setAxis("Vertical", -value, joystickSource(device));
}

void DeviceInput::release(std::uint32_t source) {
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->first.first == source) {
      // Goes through hold so that the counts return to 0; a leftover 1 would make the next press
      // go from 1 to 2 and never reach Input.
      for (const auto& t : it->second) hold(source, t, false);
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  input_.clearSource(source);
}

void DeviceInput::releaseKeyboard() {
  release(keySource_);
}
void DeviceInput::releasePad(int device) {
  release(padSource(device));
}
void DeviceInput::releaseJoystick(int device) {
  release(joystickSource(device));
}

}  // namespace pa
