// The input-script parser on any text: it answers with events or one error, and every event
// it gives has a finite time, a known kind and an axis value in -1..1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto events = pa::parseInputScript(text, error);
  if (!events) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const auto& e : *events) {
    if (!std::isfinite(e.time) || e.time < 0.0 || e.name.empty()) std::abort();
    if (e.kind == pa::InputScriptEvent::Kind::Axis && !(e.value >= -1.0f && e.value <= 1.0f)) std::abort();
  }
  return 0;
}
