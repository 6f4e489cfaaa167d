#pragma once
// The penalty shoot-out that settles a drawn cup tie: the stadium, one goal with its keeper,
// the ball on the spot and a kicker, built from the match's own ball, keeper and goal.
#include "platform/core/Scene.h"

namespace pa {

// The sides are the store's "Local" (the person's) and "Visit"; `stadium` dresses it (1..5).
void buildShootoutScene(Scene& scene, int stadium);
// The stadium of the person's fixture in the competition under way (1 when there is none).
int shootoutStadium(Scene& scene);

}  // namespace pa
