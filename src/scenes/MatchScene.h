#pragma once
// The match scene: camera with the match controller and the screen widgets, the ball, both
// keepers and both teams, the shields and the mode marker.
#include "platform/core/Scene.h"

namespace pa {

// With `twoPlayers` the mode marker starts active: person 2 steers the visitors. Until the
// menus choose the mode, that is how a two-person match is reached.
void buildMatchScene(Scene& scene, bool twoPlayers = false);

}  // namespace pa
