/*
 * Reads a text of timed input changes into a list of events sorted by time, then plays the list
 * into the engine's input frame by frame. loadInputScript fetches the text and parseInputScript
 * checks it line by line, giving up at the first bad one. ScriptedInput walks the list once,
 * sending keys through its own DeviceInput and game names straight to Input.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Quote.h"
#include "platform/input/KeyNames.h"
#include "platform/input/LiveBindings.h"
#include "platform/resources/FileRead.h"

namespace pa {

namespace {
// Counts the carriage return as blank, so lines ending in CR LF read like the others; an all-blank
// text gives an empty one.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it can't use, so the end check refuses "1.5x"; it also
  // takes "inf" and "nan", which isfinite refuses. errno is zeroed beforehand because strtod sets
  // it on overflow but does not clear it.
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// The axes keep the spelling the game reads them by.
std::string axisName(const std::string& normal) {
  if (normal == "horizontal") return "Horizontal";
  if (normal == "vertical") return "Vertical";
  return {};
}
}  // namespace

std::optional<std::vector<InputScriptEvent>> parseInputScript(const std::string& source, std::string& error) {
  std::string text = source;
  dropByteOrderMark(text);
  std::vector<InputScriptEvent> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const auto hash = raw.find('#');
    const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "input script line " + std::to_string(lineNo) + ": " + why + ": " + quoteValue(trim(raw));
      return std::nullopt;
    };
    std::istringstream words(line);
    std::string timeText, verb;
    words >> timeText >> verb;
    std::string rest;
    // Takes the rest of the line whole because names hold blanks: "2 down joystick button 3"
    // leaves "joystick button 3".
    std::getline(words, rest);
    rest = trim(rest);
    InputScriptEvent ev;
    if (!parseNumber(timeText, ev.time) || ev.time < 0.0) return fail("expected a time in seconds");
    if (verb == "down" || verb == "up") {
      const std::string name = normalInputName(rest);
      if (name.empty()) return fail("missing a key or button name");
      ev.kind = verb == "down" ? InputScriptEvent::Kind::Down : InputScriptEvent::Kind::Up;
      if (isGameButtonName(name)) {
        ev.name = name;
      } else if (name.rfind("joystick", 0) != 0 && isKeyName(name)) {
        ev.name = name;
        ev.key = true;
      } else {
        // A name that starts with "joystick" but is no game button skips the key lookup and ends
        // here.
        return fail(quoteValue(name) + " is not an input name: use joystick button 0.." +
                    std::to_string(kLastGameButton) + " or a key name (docs/controls.md)");
      }
    } else if (verb == "axis") {
      // The value is what follows the last blank: "Horizontal -2" splits into the name and -2,
      // which is clamped to -1 below.
      const auto sp = rest.find_last_of(" \t");
      if (sp == std::string::npos) return fail("expected an axis name and a value");
      double v = 0.0;
      if (!parseNumber(rest.substr(sp + 1), v)) return fail("expected a number for the axis value");
      ev.kind = InputScriptEvent::Kind::Axis;
      ev.name = axisName(normalInputName(rest.substr(0, sp)));
      if (ev.name.empty()) return fail("the axes are Horizontal and Vertical");
      ev.value = static_cast<float>(std::clamp(v, -1.0, 1.0));
    } else {
      return fail("expected down, up or axis");
    }
    events.push_back(std::move(ev));
  }
  // Lines may come in any order; the stable sort keeps those with the same time in file order, so
  // a down written before its up is still fed first.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
  return events;
}

std::optional<std::vector<InputScriptEvent>> loadInputScript(const std::string& path, std::string& error) {
  std::string text, why;
  if (!readRegularFile(path, kMaxInputScriptBytes, text, why)) {
    error = "cannot read input script " + quoteValue(path) + " (" + why + ")";
    return std::nullopt;
  }
  return parseInputScript(text, error);
}

ScriptedInput::ScriptedInput(Engine& engine, std::vector<InputScriptEvent> events)
    : engine_(engine), events_(std::move(events)), keys_(engine.input(), Bindings{}, Input::ScriptKeys) {}

void ScriptedInput::beginFrame(float) {
  if (!schemeTaken_) {
    schemeTaken_ = true;
    keys_.setBindings(LiveBindings::of(engine_).defaults());
  }
  const double now = engine_.time().unscaledTime();
  Input& input = engine_.input();
  // Feeds every event that is due, several in one frame if their times have passed. The small
  // margin lets a clock that is a rounding error short, such as 0.9999999999999999, still fire an
  // event at 1.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    const auto& e = events_[next_++];
    switch (e.kind) {
      case InputScriptEvent::Kind::Down:
      case InputScriptEvent::Kind::Up: {
        const bool down = e.kind == InputScriptEvent::Kind::Down;
        if (e.key) {
          keys_.key(e.name, down);
        } else {
          input.setButton(e.name, down, Input::Script);
        }
        break;
      }
      case InputScriptEvent::Kind::Axis:
        input.setAxis(e.name, e.value, Input::Script);
        break;
    }
  }
}

}  // namespace pa
