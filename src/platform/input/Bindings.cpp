/*
 * Turns bindings text into maps from control names to target lists, writes such maps back to disk,
 * and changes them when a person picks a new control. loadBindings copies the defaults, reads the
 * file and hands its text to applyBindings, which edits the copy line by line. saveBindingsFile
 * goes the other way through formatBindings and replaces the file by a rename. Names from the text
 * are normalised on the way in, so lookups can compare exact strings. An entry with an empty list
 * answers a lookup like a missing one.
 */
#include "platform/input/Bindings.h"

#include "platform/core/Quote.h"
#include "platform/core/UserDirs.h"
#include "platform/resources/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace pa {

namespace {

// The casts keep isspace defined for bytes above 127, which may be negative as plain char. For an
// all-blank string the first loop runs to the end and the result is empty.
std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// SDL's game-controller names plus the stick and trigger directions DeviceInput presses.
constexpr std::string_view kPadControls[] = {"a",
                                             "b",
                                             "x",
                                             "y",
                                             "back",
                                             "guide",
                                             "start",
                                             "leftstick",
                                             "rightstick",
                                             "leftshoulder",
                                             "rightshoulder",
                                             "dpup",
                                             "dpdown",
                                             "dpleft",
                                             "dpright",
                                             "misc1",
                                             "paddle1",
                                             "paddle2",
                                             "paddle3",
                                             "paddle4",
                                             "touchpad",
                                             "leftx-",
                                             "leftx+",
                                             "lefty-",
                                             "lefty+",
                                             "rightx-",
                                             "rightx+",
                                             "righty-",
                                             "righty+",
                                             "lefttrigger",
                                             "righttrigger"};

bool isPadControl(std::string_view c) {
  return std::find(std::begin(kPadControls), std::end(kPadControls), c) != std::end(kPadControls);
}

// Null stands for both a missing control and one bound to nothing, so callers need one test only.
// The pointer leads into the map and lasts no longer than its entry.
const std::vector<std::string>* lookup(const Bindings::Map& m, std::string_view k) {
  auto it = m.find(k);
  return it == m.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

// Runs of blanks inside a name count as one space, so "Joystick  Button 11" still matches.
std::string normalInputName(std::string_view s) {
  std::string out;
  // Trimming first leaves only inner blanks to squeeze. In "Left \t Shift" the space is kept, the
  // tab is dropped because the output already ends in a space, and the result is "left shift".
  for (char ch : trim(s)) {
    const bool blank = std::isspace(static_cast<unsigned char>(ch)) != 0;
    if (blank && !out.empty() && out.back() == ' ') continue;
    out += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

// "joystick button N" with N one of the game's buttons.
bool isGameButtonName(std::string_view t) {
  constexpr std::string_view prefix = "joystick button ";
  if (t.substr(0, prefix.size()) != prefix) return false;
  const std::string_view n = t.substr(prefix.size());
  // One or two digits only, so stoi below can neither throw nor overflow: "12" passes the final
  // comparison, "13" fails it and "100" stops here.
  if (n.empty() || n.size() > 2 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoi(std::string(n)) <= kLastGameButton;
}

const std::vector<std::string>* Bindings::keyTargets(std::string_view key) const {
  return lookup(keys, key);
}

// The side is checked before it indexes the two-element array; any other side has no targets.
const std::vector<std::string>* Bindings::padTargets(int side, std::string_view control) const {
  return side == 0 || side == 1 ? lookup(pads[side], control) : nullptr;
}

// Lines take effect in order on the map as it stands, so a later line for the same control
// replaces the earlier list, and a clear drops what came before it, defaults and earlier lines
// alike.
void applyBindings(std::string_view text, Bindings& b, std::vector<std::string>& errors, const KeyNameCheck& knownKey) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark from an editor
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    // Only records the message; each use is followed by continue. A bad line therefore adds
    // exactly one message, which lets bindingsReport give the number of messages as the number of
    // skipped lines.
    auto fail = [&](const std::string& why) {
      errors.push_back("bindings line " + std::to_string(number) + ": " + why);
    };
    const std::size_t space = line.find_first_of(" \t");
    const std::string device = lower(line.substr(0, space));
    Bindings::Map* map = device == "key"    ? &b.keys
                         : device == "pad1" ? &b.pads[0]
                         : device == "pad2" ? &b.pads[1]
                                            : nullptr;
    // A line of one word has no separator and leaves this empty: a bare "clear" then fails for
    // want of a device, a bare "key" for want of a control.
    const std::string rest = space == std::string::npos ? std::string() : trim(line.substr(space));
    if (device == "clear") {
      const std::string what = lower(rest);
      Bindings::Map* target = what == "key"    ? &b.keys
                              : what == "pad1" ? &b.pads[0]
                              : what == "pad2" ? &b.pads[1]
                                               : nullptr;
      if (!target) {
        fail("clear takes key, pad1 or pad2");
        continue;
      }
      target->clear();
      continue;
    }
    if (!map) {
      fail("unknown device " + quoteValue(device) + " (key, pad1, pad2 or clear)");
      continue;
    }
    const std::size_t eq = rest.find('=');
    const std::string control = normalInputName(rest.substr(0, eq));
    if (eq == std::string::npos || control.empty()) {
      fail("expected '" + device + " <control> = <name>, ...'");
      continue;
    }
    const std::string right = rest.substr(eq + 1);
    if (right.find('=') != std::string::npos) {
      fail("only one '=' per line");
      continue;
    }
    // Keys are checked by the caller's function, and any key passes when there is none; pad
    // controls are checked against the fixed table. The order in the conditional matters: an empty
    // std::function throws when called.
    if (map == &b.keys ? knownKey && !knownKey(control) : !isPadControl(control)) {
      const bool stick = control == "leftx" || control == "lefty" || control == "rightx" || control == "righty";
      fail(stick ? quoteValue(control) + " needs a direction: " + control + "- or " + control + "+"
                 : "unknown " + std::string(map == &b.keys ? "key" : "gamepad control") + " " + quoteValue(control));
      continue;
    }
    // Targets collect in a local list and reach the map only if all of them pass. "pad1 a =
    // joystick button 1, joystick button 13" is refused as a whole because of the 13, and the
    // control keeps its earlier binding.
    std::vector<std::string> targets;
    std::string bad;
    std::istringstream list(right);
    for (std::string t; std::getline(list, t, ',');) {
      t = normalInputName(t);
      // Empty pieces are dropped, so a trailing comma does no harm. With nothing after the '=' the
      // list stays empty and is still stored, which is how a line overrides a default with no
      // binding.
      if (t.empty()) continue;
      // A key's own name is one the game reads too ("space" saves a screenshot); the axes are
      // fed by sticks and the coin only, a button of that name would be read by nobody.
      const bool keyName =
          t.rfind("joystick", 0) != 0 && t != "horizontal" && t != "vertical" && (!knownKey || knownKey(t));
      const bool ok = t == kCoinTarget || isGameButtonName(t) || keyName;
      // Only the first bad name is kept for the message.
      if (!ok && bad.empty()) bad = t;
      targets.push_back(std::move(t));
    }
    if (!bad.empty()) {
      fail(quoteValue(bad) + " is not an input name: use joystick button 0.." + std::to_string(kLastGameButton) +
           ", coin or a key name");
      continue;
    }
    (*map)[control] = std::move(targets);
  }
}

std::string bindingsFilePath() {
  const std::string config = userConfigHome();
  return config.empty() ? std::string() : config + "/pitch-arcade/bindings.txt";
}

Bindings loadBindings(const std::string& path, const Bindings& defaults, std::vector<std::string>& errors,
                      const KeyNameCheck& knownKey) {
  Bindings b = defaults;
  if (path.empty()) return b;
  std::error_code ec;
  // With an error code given, exists does not throw; a path it cannot examine counts as absent,
  // and the defaults are returned without a message.
  if (!std::filesystem::exists(path, ec)) return b;
  std::string text, why;
  if (!readRegularFile(path, kMaxBindingsBytes, text, why)) {
    errors.push_back("cannot read bindings file " + quoteValue(path) + " (" + why + "), using the defaults");
    return b;
  }
  dropByteOrderMark(text);
  applyBindings(text, b, errors, knownKey);
  return b;
}

std::string bindingsReport(const std::string& path, const std::vector<std::string>& errors) {
  if (errors.empty()) return {};
  if (errors.size() == 1) return errors.front();
  // A file of junk would otherwise print a line for each of its lines at every start.
  return "bindings file " + quoteValue(path) + ": " + std::to_string(errors.size()) +
         " lines skipped, the rest applied; the first: " + errors.front();
}

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// write may take only part of the text, so the loop goes on from what is done. An interrupted call
// is tried again; a result of zero ends it as a failure, since repeating it could loop forever.
bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string formatBindings(const Bindings& b) {
  std::string out = "# Written by the game's OPTIONS screen; docs/controls.md describes the lines.\n";
  const char* devices[] = {"key", "pad1", "pad2"};
  const Bindings::Map* maps[] = {&b.keys, &b.pads[0], &b.pads[1]};
  for (int d = 0; d < 3; ++d) {
    // The clear comes before the device's own lines: without it, a default that the person unbound
    // would come back at the next load, because loading starts from the defaults.
    out += std::string("clear ") + devices[d] + "\n";
    for (const auto& [control, targets] : *maps[d]) {
      if (targets.empty()) continue;
      out += std::string(devices[d]) + " " + control + " =";
      for (std::size_t i = 0; i < targets.size(); ++i) out += (i == 0 ? " " : ", ") + targets[i];
      out += "\n";
    }
  }
  return out;
}

bool saveBindingsFile(const std::string& path, const Bindings& bindings, std::string& error) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = std::string("no folder to keep the bindings in: ") + noUserFolderReason("XDG_CONFIG_HOME");
    return false;
  }
  // The code is not looked at: if the folder could not be made, the open below fails and reports
  // the reason.
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The process id keeps two running copies of the game from writing into the same temporary file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + quoteValue(temporary) + ": " + std::strerror(errno);
    return false;
  }
  // The data must be on the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  const bool written = writeAll(fd, formatBindings(bindings)) && ::fsync(fd) == 0;
  // Kept now because close may overwrite errno. The message uses this value when writing or
  // flushing failed, and the current errno when close or rename did.
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  const bool renamed = written && closed && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!renamed) {
    error = "cannot write " + quoteValue(path) + ": " + std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename reaches the disk with the folder's own entry.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// Example of a swap: "a" presses button 0, "b" presses button 1, both the person's own. Binding
// "b" to button 0 sets before to button 1, the loop gives "a" button 1 in place of button 0, and
// "b" ends with button 0 alone. Had "b" pressed nothing, "a" would simply lose button 0.
RebindResult rebindControl(Bindings::Map& map, const std::string& control, const std::string& target,
                           const Rebinding& rules) {
  if (contains(rules.reserved, control)) return {RebindOutcome::Reserved, {}};
  // Another of the person's own targets the control pressed: it takes the target's old controls.
  // A kept control keeps its own, so nothing is swapped for it.
  const bool kept = contains(rules.keep, control);
  std::string before;
  if (const auto* now = lookup(map, control)) {
    for (const auto& t : *now) {
      // Returns while the map is still untouched, so a refused rebinding leaves no partial change.
      if (contains(rules.other, t)) return {RebindOutcome::InUse, t};
      if (!kept && t != target && contains(rules.own, t) && before.empty()) before = t;
    }
  }
  for (auto& [c, targets] : map) {
    // The chosen control is skipped because its list is set after the loop; kept controls go on
    // pressing the target beside the new one.
    if (c == control || contains(rules.keep, c)) continue;
    auto at = std::find(targets.begin(), targets.end(), target);
    if (at == targets.end()) continue;
    if (before.empty()) {
      targets.erase(at);
    } else {
      *at = before;
    }
  }
  if (!kept) {
    map[control] = {target};
  } else if (auto& list = map[control]; !contains(list, target)) {
    list.push_back(target);
  }
  // A control that lost its last target leaves the map. This waits until the loop is over, since
  // erasing entries inside it would invalidate its iterator.
  std::erase_if(map, [](const auto& entry) { return entry.second.empty(); });
  return {};
}

}  // namespace pa
