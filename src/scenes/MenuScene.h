#pragma once
// The mode and stadium menu (build index 1): the mode panel, the stadium panel with its five
// pictures, buttons and locks, the instructions and the loading screen.
#include "platform/core/Scene.h"

namespace pa {

void buildMenuScene(Scene& scene);

}  // namespace pa
