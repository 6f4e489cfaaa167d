#pragma once
// The five stadiums: one description each for the shared stadium builder, and their match
// scenes. Stadium n (1..5) is the menu's numbering; the build indexes are the scene table's.
#include <array>

#include "platform/core/Scene.h"
#include "scenes/Stadium.h"

namespace pa {

struct StadiumDescription {
  const char* name;  // shown in the menu
  StadiumLook look;
};

inline constexpr int kStadiumCount = 5;
const StadiumDescription& stadiumDescription(int stadium);
// The match scene of stadium n with the quit question on Escape.
void buildStadiumScene(Scene& scene, int stadium);

}  // namespace pa
