#pragma once
// The end screen (build index 5), where a one-player run of wins ends: a coin key, a button
// back to the title, and the friendly-match buttons.
#include "platform/core/Scene.h"

namespace pa {

void buildEndScene(Scene& scene);

}  // namespace pa
