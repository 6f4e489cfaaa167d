#pragma once
// What a snapshot of a match keeps of each of the game's component types (and of the engine's
// picture components a match changes): registered once at start, before any scene is built.
#include "platform/core/Engine.h"

namespace pa {

void registerSnapshotTypes(Engine& engine);

}  // namespace pa
