#pragma once
// Which physical key or gamepad control presses which of the game's input names. Keyboard
// keys use SDL's key names in lower case ("w", "left shift", "up"); gamepad controls use SDL's
// game-controller names ("a", "back", "dpup") plus the stick directions "leftx-", "leftx+",
// "lefty-" (up) and "lefty+" (down). The target "coin" gives the coin signal: axis
// "Horizontal" at 1 while held. The defaults are the game's key scheme (LiveBindings), and a
// bindings file overrides them:
//   key <key name> = <name>[, <name>...]      pad1 <control> = ...      pad2 <control> = ...
//   clear key | pad1 | pad2                   (drops every default of that device)
// An empty right-hand side unbinds the control; '#' starts a comment. Targets are
// "joystick button 0".."12", "coin" or a key's own name, matched in lower case.
#include <cstddef>
#include <cstdint>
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
// empty when neither is usable (platform/core/UserDirs.h).
std::string bindingsFilePath();
// `defaults` with the user's file applied when it exists; a file that exists but is no
// regular file, cannot be read or is larger than kMaxBindingsBytes adds one message and
// leaves the defaults.
Bindings loadBindings(const std::string& path, const Bindings& defaults, std::vector<std::string>& errors,
                      const KeyNameCheck& knownKey = {});
// The one line a start says about what loadBindings reported: the message itself when there is
// one, else how many lines of `path` were skipped and the first of them. Empty when all is well.
std::string bindingsReport(const std::string& path, const std::vector<std::string>& errors);

// The whole of `bindings` as a bindings file (each device cleared, then every control), so that
// loading it gives back exactly these bindings.
std::string formatBindings(const Bindings& bindings);
// Writes the file safely: a temporary file in the same folder, flushed to the disk, then renamed
// over the old one, so a kill at any moment leaves the old file or the new one. The folder is
// created when missing. False with `error` set when it could not be written (the old file stays).
bool saveBindingsFile(const std::string& path, const Bindings& bindings, std::string& error);

// A person rebinding one of their controls in `map` (keys, or one side's pad) to `target`.
struct Rebinding {
  std::vector<std::string> own;       // the targets of the person rebinding
  std::vector<std::string> other;     // the other person's targets: their controls are refused
  std::vector<std::string> reserved;  // controls the game keeps for itself (escape, the coin)
  std::vector<std::string> keep;      // controls left as they are (the menus' arrows and Return)
};
enum class RebindOutcome : std::int32_t { Bound, InUse, Reserved };
struct RebindResult {
  RebindOutcome outcome = RebindOutcome::Bound;
  std::string holder;  // InUse: the other person's target the control presses
};
// The control then presses `target` (a kept control also keeps what else it pressed). The
// target's earlier controls (those not in `keep`) go to the target the control pressed before
// when that was another of the person's own (a swap), and are unbound otherwise.
RebindResult rebindControl(Bindings::Map& map, const std::string& control, const std::string& target,
                           const Rebinding& rules);

}  // namespace pa
