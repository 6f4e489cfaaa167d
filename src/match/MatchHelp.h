#pragma once
// The newcomer's help, a play setting kept under "Help" ("on" or "off"; with neither, on for
// an EASY match and off otherwise). With help on the ring stays with one player, a push toward
// the ball or the attacked goal goes after a ball the other side holds, a shot from far out is
// a long ball toward the goal, and one team-mate presses the computer's carrier. Off, the match
// plays by its usual rules.
#include <string>

namespace pa {

class SettingsStore;

inline constexpr const char* kHelpKey = "Help";

// Whether the next match plays with help, from the stored "Help" and "LevelOfDifficulty".
bool matchHelp(const SettingsStore& store);

}  // namespace pa
