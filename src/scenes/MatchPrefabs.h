#pragma once
// Objects a match creates while it runs, registered by name with the engine's prefabs:
// "slizg", the skid mark a sliding player leaves on the grass.
#include "platform/core/Engine.h"

namespace pa {

// How long a skid mark stays: long enough to read the slide's trail after the tackle, gone
// before a busy midfield is covered in them.
inline constexpr float kSkidMarkSeconds = 4.0f;

void registerMatchPrefabs(Engine& engine);

}  // namespace pa
