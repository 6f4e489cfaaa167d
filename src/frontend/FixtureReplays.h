#pragma once
// The replays of a cup's or a league's other fixtures, which the game plays on its own, sit on
// a shelf of their own inside the replays folder with a cap of their own: however many
// competitions are played, they never push the player's own matches out of the folder.
#include <cstddef>
#include <string>

namespace pa {

inline constexpr const char* kFixtureReplaysFolder = "fixtures";
// Every fixture of a league (28): the competition under way's others (21 at most) all stay
// watchable, with the last of the one before.
inline constexpr std::size_t kFixtureReplaysKept = 28;

// The shelf inside the replays folder `replays` (empty when there is none).
inline std::string fixtureReplayFolder(const std::string& replays) {
  return replays.empty() ? std::string() : replays + "/" + kFixtureReplaysFolder;
}

}  // namespace pa
