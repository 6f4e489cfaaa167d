#pragma once
#include "platform/core/Scene.h"

namespace pa {

// The REPLAYS screen: the saved matches, newest first, to watch again or keep.
void buildReplaysScene(Scene& scene);
// The watcher's buttons over a match being watched from that screen.
void dressReplayWatch(Scene& scene);

}  // namespace pa
