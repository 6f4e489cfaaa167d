// The team-file reader on any bytes: every colour it gives, in either kit, keeps its channels
// in 0..1, a second kit is claimed only with a colour in it, and a rating stays in its bounds.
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
  bool anySecond = false;
  for (std::size_t k = 0; k < t.colours.size(); ++k) {
    for (int i = 0; i < 4; ++i) {
      if (t.given[k] && !(t.colours[k][i] >= 0.0f && t.colours[k][i] <= 1.0f)) std::abort();
      if (t.secondGiven[k] && !(t.second[k][i] >= 0.0f && t.second[k][i] <= 1.0f)) std::abort();
    }
    anySecond = anySecond || t.secondGiven[k];
  }
  if (anySecond != t.hasSecond) std::abort();
  for (const int points : {t.rating.pace, t.rating.shot, t.rating.keeper}) {
    if (points < -pa::TeamRating::kLimit || points > pa::TeamRating::kLimit) std::abort();
  }
  return 0;
}
