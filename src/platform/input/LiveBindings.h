#pragma once
// The bindings in force, shared by the window's devices and the screens that change them (an
// engine service): a screen replaces them and the devices take them at the next frame; the
// devices note each pad control pressed, so a screen can bind the one a person presses; which
// pad plays which side; and the game's key scheme, which a bindings file starts from, input
// scripts press through and a reset goes back to (none until the game sets it).
#include <array>
#include <cstdint>
#include <string>

#include "platform/input/Bindings.h"

namespace pa {

class Engine;

// The setting that swaps the sides of the pads: "normal" or "swapped".
inline constexpr const char* kPadSidesKey = "PadSides";
// The setting that makes this a cabinet ("on"): its unmapped joystick is the coin and button
// encoder, read raw.
inline constexpr const char* kCabinetKey = "Cabinet";

class LiveBindings {
 public:
  static LiveBindings& of(Engine& engine);

  const Bindings& bindings() const { return bindings_; }
  const Bindings& defaults() const { return defaults_; }
  // The game's key scheme: the defaults, and the bindings in force until a file or a screen
  // changes them.
  void setDefaults(Bindings defaults) {
    defaults_ = std::move(defaults);
    replace(defaults_);
  }
  void replace(Bindings bindings) {
    bindings_ = std::move(bindings);
    ++generation_;
  }
  // While a replay plays the person's bindings stay as they are, in force and on disk: a screen
  // the file drives (OPTIONS from a match's pause) changes nothing.
  void setFrozen(bool frozen) { frozen_ = frozen; }
  bool frozen() const { return frozen_; }
  // Grows at every replace, so the devices know to take the new ones.
  std::uint64_t generation() const { return generation_; }

  // The first pad plays side 2 and the second side 1.
  bool padsSwapped() const { return padsSwapped_; }
  void setPadsSwapped(bool swapped) { padsSwapped_ = swapped; }

  // A pad control went down on `side` (0 or 1).
  void notePadPress(int side, const std::string& control) {
    if (side != 0 && side != 1) return;
    lastPad_[static_cast<std::size_t>(side)] = control;
    ++padPresses_[static_cast<std::size_t>(side)];
  }
  std::uint64_t padPresses(int side) const { return padPresses_[static_cast<std::size_t>(side & 1)]; }
  const std::string& lastPadControl(int side) const { return lastPad_[static_cast<std::size_t>(side & 1)]; }

 private:
  Bindings defaults_;
  Bindings bindings_;
  std::uint64_t generation_ = 0;
  bool padsSwapped_ = false;
  bool frozen_ = false;
  std::array<std::string, 2> lastPad_;
  std::array<std::uint64_t, 2> padPresses_{};
};

}  // namespace pa
