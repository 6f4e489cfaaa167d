#pragma once
// Scripted input for headless runs (--input-script FILE). One change per line:
//   <seconds> down <name>     <seconds> up <name>     <seconds> axis <name> <value>
// Names may contain spaces ("joystick button 5"). '#' starts a comment.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pa {

struct InputScriptEvent {
  enum class Kind { Down, Up, Axis };
  double time = 0.0;
  Kind kind = Kind::Down;
  std::string name;
  float value = 0.0f;
};

// Parses the text; on a malformed line returns nothing and sets `error` to a message naming it.
std::optional<std::vector<InputScriptEvent>> parseInputScript(const std::string& text, std::string& error);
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
};

}  // namespace pa
