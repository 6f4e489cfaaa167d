#pragma once
// A team file ("Teams/<name>"): an XML document whose root, after the XML declaration, holds
// a "colors" element (one child per kit colour, "red", "green" and "blue" from 0 to 255) and
// a "players" element (one child per player). Team selection dyes the kit from it. The
// reader trusts nothing in the file: numbers are clamped into 0..255 (what is no number is 0) and
// no more than kMaxKitColors colours are read.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace pa {

struct TeamFile {
  static constexpr std::size_t kMaxKitColors = 8;  // the kit has eight colour slots
  std::vector<vec4> colors;  // in file order, alpha 1
  bool hasColors = false;    // a "colors" element was there
  int players = 0;           // children of "players"
};

// False when the text is no XML or its root lacks "colors" or "players": the kit stays undyed.
bool readTeamFile(std::string_view xml, TeamFile& out);

}  // namespace pa
