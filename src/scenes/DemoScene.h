#pragma once
// A small scene that exercises the frame loop: a spinning marker and a ticking routine.
#include "platform/core/Scene.h"

namespace pa {

void buildDemoScene(Scene& scene);

}  // namespace pa
