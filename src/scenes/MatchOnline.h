#pragma once
// What the online session needs from the game: the input names of each side, the data both
// machines must share (the team files), where an ended match goes, and the match's replay
// hooks (settings, state and hash). Also the start of a match as the host builds it.
#include <string>

#include "platform/session/OnlineSession.h"

namespace pa {

class Engine;

OnlineHooks matchOnlineHooks();
// A hash of the team files as this machine has them.
std::uint64_t teamDataHash();

struct OnlineMatchChoice {
  int stadium = 1;  // 1..5
  std::string home;
  std::string visiting;
};
// The host's start: a fresh seed, the host's settings with the match's own (the teams, the
// online kind, no adverts), two people, nothing spent.
replay::Header onlineMatchHeader(Engine& engine, const OnlineMatchChoice& choice);

}  // namespace pa
