#pragma once
// The match scene: camera with the match controller and the screen widgets, the ball, both
// keepers and both teams, the shields and the mode marker.
#include "platform/core/Scene.h"
#include "scenes/Stadium.h"

namespace pa {

// With `twoPlayers` the mode marker starts active: person 2 steers the visitors (the
// developer's two-person scene). `look` is the stadium's description.
void buildMatchScene(Scene& scene, bool twoPlayers = false, const StadiumLook& look = {});

}  // namespace pa
