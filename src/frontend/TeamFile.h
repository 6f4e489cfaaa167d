#pragma once
// A team file ("Teams/<name>"): the kit colours, one per material of the figure in the
// figure's order (kit, skin, shorts, socks, boots), an optional second kit in the same order
// ("colors2") and the team's players. Both the team chooser's preview figure and the match's
// figures are dyed from it.
#include <array>
#include <string>
#include <string_view>

#include "match/TeamRating.h"
#include "platform/math/Math.h"

namespace pa {

class Scene;

// The colour table the choosers keep: eight entries, one per figure material.
inline constexpr int kTeamColours = 8;

struct TeamFile {
  // Entries the file gives are written; the others keep what they held before the read.
  std::array<vec4, kTeamColours> colours{};
  std::array<bool, kTeamColours> given{};
  int players = 0;
  bool hasColours = false;  // the file has a "colors" element
  bool hasPlayers = false;  // the file has a "players" element
  // The second kit, worn by visitors whose first kit is too close to the home side's. Read
  // fresh from each file (never over an earlier one): an entry it does not give is worn from
  // the first kit. Files from before the second kit have none and still load.
  std::array<vec4, kTeamColours> second{};
  std::array<bool, kTeamColours> secondGiven{};
  bool hasSecond = false;  // the file gives at least one colour of a second kit
  // The team's rating ("rating" with "pace", "shot" and "keeper"), read fresh from each file;
  // 0 for whatever the file does not give (files from before ratings have none).
  TeamRating rating{};

  // Whether a figure may be dyed from it: colours and at least one player.
  bool usable() const { return hasColours && players > 0; }
};

// Reads `xml` over `into`, so entries it does not give keep their values. Each child of
// "colors" is one colour with "red", "green" and "blue" from 0 to 255 (clamped); a colour with
// a channel missing or not a number keeps its previous value; children past the table are
// ignored. "colors2", when present, is read the same way into the second kit. "rating", when
// present, gives whole numbers clamped to +-TeamRating::kLimit; one missing or not a whole
// number reads as 0. False, with
// `error` set, when the text is not XML or has no "colors" or "players".
bool readTeamFile(std::string_view xml, TeamFile& into, std::string& error);

// The file "Teams/<team>" of the scene's resources read over `into`. A missing or unusable
// file is reported once per run in the debug log and gives false.
bool loadTeamFile(Scene& scene, std::string_view team, TeamFile& into);

}  // namespace pa
