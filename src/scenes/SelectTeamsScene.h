#pragma once
// The team-selection screens of the friendly path: a chooser per side with its shield, arrows,
// sparks and a preview figure in the team's kit, the kit carousel between them, the reward
// advert button and the play button. "SelectTeams" plays one person against the computer in
// "Football_Match"; "SelectTeams 1" two people in "Football_Match 2".
#include "platform/core/Scene.h"

namespace pa {

void buildSelectTeamsScene(Scene& scene);
void buildSelectTeamsScene1(Scene& scene);

}  // namespace pa
