#pragma once
// What each person's six actions are bound to, for the screens that show it: the OPTIONS rows
// and the mode menu's instructions.
#include <array>
#include <string>
#include <vector>

#include "platform/input/Bindings.h"

namespace pa {

struct ControlAction {
  const char* name;     // in a text's placeholder: "{1.forward}" is person 1's forward
  const char* textKey;  // the OPTIONS row's label
  int button[2];        // the game button person 1's and person 2's action presses
};
// The game's buttons for each person (docs/controls.md).
inline constexpr std::array<ControlAction, 6> kControlActions{{{"forward", "options.forward", {5, 7}},
                                                               {"backward", "options.backward", {6, 0}},
                                                               {"right", "options.right", {3, 1}},
                                                               {"left", "options.left", {4, 2}},
                                                               {"pass", "options.pass", {11, 9}},
                                                               {"shoot", "options.shoot", {10, 8}}}};

// The menus' own keys for person 1: they keep working whatever is rebound.
extern const std::vector<std::string> kMenuKeys;

// A control as the screens show it: "space" as "SPACE".
std::string controlName(std::string control);
// "joystick button N", the name a game button goes by.
std::string gameButton(int n);
// The controls of `map` that press `target`, upper case, as "E, RETURN"; "-" for none.
std::string controlsFor(const Bindings::Map& map, const std::string& target);
// `text` with each "{P.action}" (P is 1 or 2, the action a name above) replaced by the key
// that person's action is on: the first one that is not a menu key, else the first, else "-".
std::string withKeys(const Bindings& bindings, std::string text);

}  // namespace pa
