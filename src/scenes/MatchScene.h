#pragma once
// The match scene: camera with the match controller and the screen widgets, the ball, both
// keepers and both teams, the shields and the mode marker.
#include "platform/core/Scene.h"

namespace pa {

void buildMatchScene(Scene& scene);

}  // namespace pa
