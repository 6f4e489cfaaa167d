#pragma once
// Scripted input for headless runs (--input-script FILE). One change per line:
//   <seconds> down <name>     <seconds> up <name>     <seconds> axis <name> <value>
// A name is one of the game's input names as docs/controls.md spells them ("joystick button
// 0".."12"; the axes "Horizontal" and "Vertical") or a keyboard key by SDL's name ("w",
// "space", "left shift"), which presses what the default bindings give that key, as the
// keyboard would. Case and runs of blanks in names do not matter. '#' starts a comment.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/DeviceInput.h"

namespace pa {

struct InputScriptEvent {
  enum class Kind : std::int32_t { Down, Up, Axis };
  double time = 0.0;
  Kind kind = Kind::Down;
  std::string name;
  float value = 0.0f;
  bool key = false;  // a keyboard key, pressed through the bindings
};

// A script is a list of presses; anything this large is not one.
inline constexpr std::size_t kMaxInputScriptBytes = 16 * 1024 * 1024;

// Parses the text; on a malformed line (a bad time or verb, a name that is no input name)
// returns nothing and sets `error` to a message naming it. A leading byte order mark is skipped.
std::optional<std::vector<InputScriptEvent>> parseInputScript(const std::string& text, std::string& error);
// Reads only a regular file of at most kMaxInputScriptBytes.
std::optional<std::vector<InputScriptEvent>> loadInputScript(const std::string& path, std::string& error);

// Feeds the events into the engine's input when their time (real seconds since the run began)
// has come.
class ScriptedInput : public EngineSystem {
 public:
  ScriptedInput(Engine& engine, std::vector<InputScriptEvent> events);
  void beginFrame(float realDt) override;
  bool finished() const { return next_ >= events_.size(); }

 private:
  Engine& engine_;
  std::vector<InputScriptEvent> events_;
  std::size_t next_ = 0;
  // The script's own keyboard: its keys go through the game's key scheme (taken at the first
  // frame, once the game has set it), so a script replays the same on every machine whatever
  // the user's bindings file says.
  DeviceInput keys_;
  bool schemeTaken_ = false;
};

}  // namespace pa
