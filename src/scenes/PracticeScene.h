#pragma once
// The keeper practice scene: one keeper in its goal, a kicker that shoots at it again and
// again, and a camera that the arrow keys slide along the goal line.
#include "platform/core/Scene.h"

namespace pa {

void buildPracticeScene(Scene& scene);

}  // namespace pa
