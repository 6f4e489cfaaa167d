#pragma once
// The game's scene table: build indexes, names and builders.
#include "platform/core/Engine.h"

namespace pa {

void registerScenes(Engine& engine);

}  // namespace pa
