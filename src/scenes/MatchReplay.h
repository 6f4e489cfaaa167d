#pragma once
// What the match tells the replay machinery: the match scenes are recorded; the settings and
// the play mode that change a match; the state hash (ball, every figure, score, clock).
#include "platform/session/ReplayHooks.h"

namespace pa {

ReplayHooks matchReplayHooks();

}  // namespace pa
