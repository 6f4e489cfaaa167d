#pragma once
// Where a run keeps its replays and what the game told the replay machinery: an engine service
// set when recording is installed, so a screen can list the replays and play one.
#include <string>

#include "platform/session/ReplayHooks.h"

namespace pa {

struct ReplayShelf {
  std::string folder;
  ReplayHooks hooks;
};

}  // namespace pa
