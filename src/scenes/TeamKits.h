#pragma once
// The kits a match's figures wear: each side's team file, read from the team stored under
// "Local" or "Visit", dyes that side's figures material by material; visitors whose shirt is
// too close to the home shirt wear their second kit; each keeper wears a shirt and socks that
// stand apart from both sides and from the other keeper. A side without a usable team file
// wears the default kit.
#include <array>
#include <optional>

#include "frontend/TeamFile.h"
#include "platform/core/GameObject.h"

namespace pa {

class Scene;

// One colour per figure material, in the rig's order; an empty entry keeps the rig's colour.
struct FigureKit {
  std::array<std::optional<vec4>, kTeamColours> colours{};
};

struct MatchKits {
  FigureKit home, visiting, homeKeeper, visitingKeeper;
};

MatchKits matchKits(Scene& scene);
// The rating in the team file of the side the store names under `key` ("Visit"); 0 for none.
TeamRating sideRating(Scene& scene, const char* key);
// Colours the materials of the figure's skeleton; a figure without one is left as it is.
void dyeFigure(GameObject& figure, const FigureKit& kit);

}  // namespace pa
