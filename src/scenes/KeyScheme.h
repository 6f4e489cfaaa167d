#pragma once
// The game's keys and pads: two people on one keyboard, person 1 on the left (W A S D, Q pass,
// E shoot) and person 2 on the right (I J K L, U pass, O shoot), the arrows and Return also
// person 1's for the menus, F the coin; each pad's stick and d-pad steer, B passes, A shoots
// and Back is the coin. A bindings file changes them (README, "Controls").
#include "platform/input/Bindings.h"

namespace pa {

class Engine;

Bindings gameKeyScheme();
// Makes the scheme the engine's defaults (and the bindings in force until a file or a screen
// changes them).
void installKeyScheme(Engine& engine);

}  // namespace pa
