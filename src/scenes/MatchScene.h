#pragma once
// The match scene: camera with the match controller and the screen widgets, the ball, both
// keepers and both teams, the shields and the mode marker.
#include "platform/core/Scene.h"

namespace pa {

void buildMatchScene(Scene& scene);

class GoalKeeper;
// A keeper dressed as in a match, with its dive trigger, on its spot facing +z (or -z for the
// visiting side); the practice scene builds its keeper with it.
GoalKeeper& buildKeeper(Scene& scene, const char* tag, const vec3& spot, bool visiting, GameObject* centre);

}  // namespace pa
