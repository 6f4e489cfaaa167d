#pragma once
// The game's scene table: build indexes, names and builders. Indexes 0..7 are the game's
// screens; names that buttons load by name share the index of the scene they stand for.
#include "platform/core/Engine.h"

namespace pa {

namespace scene_index {
inline constexpr int kTitle = 0;
inline constexpr int kMenu = 1;
inline constexpr int kEnd = 5;
inline constexpr int kOnline = 14;
inline constexpr int kShootout = 15;
inline constexpr int kCompetitions = 16;
// Stadium n's build index: stadiums 4 and 5 sit after the end screen, as the menu loads them.
inline constexpr int kStadium[] = {2, 3, 4, 7, 6};
}  // namespace scene_index

// The scene table, and the game's key scheme its scenes answer to (scenes/KeyScheme.h).
void registerScenes(Engine& engine);

}  // namespace pa
