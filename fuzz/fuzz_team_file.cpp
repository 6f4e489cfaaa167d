// The team-file reader on any bytes: at most eight colours, each channel in 0..1.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/TeamFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pa::TeamFile t;
  pa::readTeamFile(std::string_view(reinterpret_cast<const char*>(data), size), t);
  if (t.colors.size() > pa::TeamFile::kMaxKitColors || t.players < 0) std::abort();
  for (const auto& c : t.colors) {
    for (int i = 0; i < 4; ++i) {
      if (!(c[i] >= 0.0f && c[i] <= 1.0f)) std::abort();
    }
  }
  return 0;
}
