#pragma once
// The ONLINE screen's scene: host or join, then both sides' choices before the match.
#include "platform/core/Scene.h"

namespace pa {

void buildOnlineScene(Scene& scene);

}  // namespace pa
