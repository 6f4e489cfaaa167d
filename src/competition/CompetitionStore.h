#pragma once
// The competition under way lives in the settings store under one key, written with the fame
// its result pays in one transaction: a game killed at any moment leaves the competition as it
// stood before a match or after it. A value that does not read back as a competition is moved
// aside as it was, into a file beside the store, and the player is told.
#include <cstdint>
#include <optional>
#include <string>

#include "competition/Competition.h"
#include "match/CompetitionSession.h"

namespace pa {

class SettingsStore;

inline constexpr const char* kCompetitionKey = "Competition";
// Fame for the person's team winning: a cup is three wins in a row, a league seven rounds, so
// each pays about what its wins would in the run of stadiums (30 a win), and a little over.
inline constexpr std::int32_t kCupFame = 100;
inline constexpr std::int32_t kLeagueFame = 150;

struct CompetitionLoad {
  std::optional<Competition> competition;  // none under way (or it was damaged)
  // Set when the stored one could not be read: what happened to it, for the player.
  std::string damaged;
  std::string asidePath;  // where its bytes went (empty when they could not be kept)
};

// Reads the stored competition; a damaged one is moved aside and the key emptied.
CompetitionLoad loadCompetition(SettingsStore& store);

// Stores `c` (and, when it has just been won by the person, pays its fame with it: `c.famePaid`
// is set here). True when it reached the file.
bool saveCompetition(SettingsStore& store, Competition& c);

// Forgets the competition (a new one is started, or the finished one is put away).
void clearCompetition(SettingsStore& store);

// The fame winning `c` pays the person (0 unless it is over and the person's team won it).
std::int32_t competitionFame(const Competition& c);

}  // namespace pa
