#pragma once
// Which physical key or gamepad control presses which of the game's input names. Keyboard
// keys use SDL's key names in lower case ("w", "left shift", "up"); gamepad controls use SDL's
// game-controller names ("a", "back", "dpup") plus the stick directions "leftx-", "leftx+",
// "lefty-" (up) and "lefty+" (down). The target "coin" gives the coin signal: axis
// "Horizontal" at 1 while held. The defaults can be overridden by a bindings file:
//   key <key name> = <name>[, <name>...]      pad1 <control> = ...      pad2 <control> = ...
//   clear key | pad1 | pad2                   (drops every default of that device)
// An empty right-hand side unbinds the control; '#' starts a comment. Targets are
// "joystick button 0".."12", "coin" or a key's own name, matched in lower case.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

inline constexpr std::string_view kCoinTarget = "coin";
inline constexpr int kLastGameButton = 12;
// A bindings file is a few dozen lines; anything this large is not one.
inline constexpr std::size_t kMaxBindingsBytes = 256 * 1024;

// Lower case, trimmed, runs of blanks as one space: "Joystick  Button 11" is "joystick button 11".
std::string normalInputName(std::string_view s);
// "joystick button N" (normalised) with N one of the game's buttons 0..kLastGameButton.
bool isGameButtonName(std::string_view normalName);

// Answers whether a key name exists; the window asks SDL. Empty: every key name is taken.
using KeyNameCheck = std::function<bool(std::string_view)>;

struct Bindings {
  using Map = std::map<std::string, std::vector<std::string>, std::less<>>;
  Map keys;
  Map pads[2];  // side 1 (first gamepad) and side 2 (second gamepad)

  static Bindings defaults();
  const std::vector<std::string>* keyTargets(std::string_view key) const;
  const std::vector<std::string>* padTargets(int side, std::string_view control) const;
};

// Applies the lines of a bindings file on top of `bindings` (a leading byte order mark is
// skipped). Malformed lines (unknown device,
// key or gamepad control, a stick without its direction, a second '=', a target that is no
// input name) are skipped, each with a message naming its line number in `errors`.
void applyBindings(std::string_view text, Bindings& bindings, std::vector<std::string>& errors,
                   const KeyNameCheck& knownKey = {});

// $XDG_CONFIG_HOME/pitch-arcade/bindings.txt, else ~/.config/pitch-arcade/bindings.txt;
// empty when neither variable is set.
std::string bindingsFilePath();
// The defaults with the user's file applied when it exists; a file that exists but is no
// regular file, cannot be read or is larger than kMaxBindingsBytes adds one message and
// leaves the defaults.
Bindings loadBindings(const std::string& path, std::vector<std::string>& errors, const KeyNameCheck& knownKey = {});

}  // namespace pa
