// The bindings parser on any text, with SDL's key names: every target it keeps is one of the
// game's names, and its messages are one line each.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Bindings.h"
#include "platform/input/KeyNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A scheme of the game's kind to start from (the game's own is the game's): keys, both
  // pads' sticks and buttons, and the coin.
  pa::Bindings b;
  b.keys["w"] = {"joystick button 5"};
  b.keys["return"] = {"joystick button 10"};
  b.keys["f"] = {std::string(pa::kCoinTarget)};
  for (auto& pad : b.pads) {
    pad["lefty-"] = pad["dpup"] = {"joystick button 7"};
    pad["a"] = {"joystick button 8"};
    pad["back"] = {std::string(pa::kCoinTarget)};
  }
  std::vector<std::string> errors;
  pa::applyBindings(text, b, errors, [](std::string_view k) { return pa::isKeyName(k); });
  for (const auto& e : errors) {
    if (e.find('\n') != std::string::npos) std::abort();
  }
  for (const auto* map : {&b.keys, &b.pads[0], &b.pads[1]}) {
    for (const auto& [control, targets] : *map) {
      for (const auto& t : targets) {
        if (t != pa::kCoinTarget && !pa::isGameButtonName(t) && !pa::isKeyName(t)) std::abort();
      }
    }
  }
  return 0;
}
