#pragma once
// The national teams, by the names their team files and the store use ("EEUU" is the USA).
#include <array>

namespace pa {

inline constexpr std::array<const char*, 8> kTeamNames{"France",    "England", "Spain", "Brazil",
                                                       "Argentina", "Italy",   "EEUU",  "Germany"};

}  // namespace pa
