#pragma once
// Which physical key or gamepad control presses which of the game's input names. Keyboard
// keys use SDL's key names in lower case ("w", "left shift", "up"); gamepad controls use SDL's
// game-controller names ("a", "back", "dpup") plus the stick directions "leftx-", "leftx+",
// "lefty-" (up) and "lefty+" (down). The target "coin" gives the coin signal: axis
// "Horizontal" at 1 while held. The defaults can be overridden by a bindings file:
//   key <key name> = <name>[, <name>...]      pad1 <control> = ...      pad2 <control> = ...
//   clear key | pad1 | pad2                   (drops every default of that device)
// An empty right-hand side unbinds the control; '#' starts a comment.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

inline constexpr std::string_view kCoinTarget = "coin";

struct Bindings {
  using Map = std::map<std::string, std::vector<std::string>, std::less<>>;
  Map keys;
  Map pads[2];  // side 1 (first gamepad) and side 2 (second gamepad)

  static Bindings defaults();
  const std::vector<std::string>* keyTargets(std::string_view key) const;
  const std::vector<std::string>* padTargets(int side, std::string_view control) const;
};

// Applies the lines of a bindings file on top of `bindings`. Malformed lines are skipped, each
// with a message naming its line number in `errors`.
void applyBindings(std::string_view text, Bindings& bindings, std::vector<std::string>& errors);

// $XDG_CONFIG_HOME/pitch-arcade/bindings.txt, else ~/.config/pitch-arcade/bindings.txt;
// empty when neither variable is set.
std::string bindingsFilePath();
// The defaults with the user's file applied when it exists.
Bindings loadBindings(const std::string& path, std::vector<std::string>& errors);

}  // namespace pa
