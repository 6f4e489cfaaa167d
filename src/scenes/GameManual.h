#pragma once
// What the manual page says of the game itself: its description, the controls and where to
// read more (pitcharcade(6); the engine adds the options, settings, environment and files).
#include "platform/app/Application.h"

namespace pa {

void addGameManual(GameHooks& hooks);

}  // namespace pa
