// The team-file reader on any bytes: every colour it gives keeps its channels in 0..1.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/TeamFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pa::TeamFile t;
  std::string error;
  pa::readTeamFile(std::string_view(reinterpret_cast<const char*>(data), size), t, error);
  if (t.players < 0) std::abort();
  for (std::size_t k = 0; k < t.colours.size(); ++k) {
    if (!t.given[k]) continue;
    for (int i = 0; i < 4; ++i) {
      if (!(t.colours[k][i] >= 0.0f && t.colours[k][i] <= 1.0f)) std::abort();
    }
  }
  return 0;
}
