/*
 * Turns the bindings, which run from a control to the game buttons it presses, back into the names
 * of controls to show on screen. An action becomes a button number, then a target name, and the
 * bindings are searched for controls that press it.
 */
#include "frontend/ControlNames.h"

#include <algorithm>
#include <cctype>

namespace pa {

const std::vector<std::string> kMenuKeys{"up", "down", "left", "right", "return"};

namespace {

bool presses(const std::vector<std::string>& targets, const std::string& target) {
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

// The key shown for one person's action.
std::string keyFor(const Bindings& b, int person, const ControlAction& a) {
  // Person 1's shoot is "joystick button 10". If both "return" and "space" press it, SPACE is
  // shown; RETURN appears only when no other key does.
  const std::string target = gameButton(a.button[person]);
  const std::string* first = nullptr;
  for (const auto& [key, targets] : b.keys) {
    if (!presses(targets, target)) continue;
    if (std::find(kMenuKeys.begin(), kMenuKeys.end(), key) == kMenuKeys.end()) return controlName(key);
    if (!first) first = &key;
  }
  return first ? controlName(*first) : "-";
}

}  // namespace

std::string controlName(std::string s) {
  // The unsigned char matters: toupper is undefined for negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string gameButton(int n) {
  return "joystick button " + std::to_string(n);
}

std::string controlsFor(const Bindings::Map& map, const std::string& target) {
  std::string out;
  for (const auto& [control, targets] : map) {
    if (presses(targets, target)) out += (out.empty() ? "" : ", ") + controlName(control);
  }
  return out.empty() ? "-" : out;
}

std::string withKeys(const Bindings& bindings, std::string text) {
  for (int person = 0; person < 2; ++person) {
    for (const ControlAction& a : kControlActions) {
      const std::string placeholder = "{" + std::to_string(person + 1) + "." + a.name + "}";
      const std::string key = keyFor(bindings, person, a);
      // The search goes on after the inserted key, so replaced text is not scanned again.
      for (std::size_t at = text.find(placeholder); at != std::string::npos;
           at = text.find(placeholder, at + key.size())) {
        text.replace(at, placeholder.size(), key);
      }
    }
  }
  return text;
}

}  // namespace pa
