#pragma once
// What the online session needs from the game: the input names of each side, the data both
// machines must share (every data file the match reads), where an ended match goes, and the match's replay
// hooks (settings, state and hash). Also the start of a match as the host builds it.
#include <string>
#include <vector>

#include "platform/session/OnlineSession.h"

namespace pa {

class Engine;

OnlineHooks matchOnlineHooks();
// The same, with the data read from the asset folder `assets` (a test's altered copy).
OnlineHooks matchOnlineHooksFrom(const std::string& assets);
// Every file of `assets` the match reads, hashed by part in a fixed order: the team files
// ("teams"), the animation clips with their events ("clips") and the rigs ("rigs"). A file
// missing or unreadable counts as such, so it differs from any present one.
std::vector<OnlineHooks::DataPart> matchDataParts(const std::string& assets);

struct OnlineMatchChoice {
  int stadium = 1;  // 1..5
  std::string home;
  std::string visiting;
};
// The host's start: a fresh seed, the host's settings with the match's own (the teams, the
// online kind, no adverts), two people, nothing spent.
replay::Header onlineMatchHeader(Engine& engine, const OnlineMatchChoice& choice);

}  // namespace pa
