#pragma once
// The play buttons of team selection: like the friendly buttons (FriendlyMatch.h) they store
// "Friendly" and load their friendly match scene by name after a moment.
#include "frontend/FriendlyMatch.h"

namespace pa {

class PlayMatchHUD : public FriendlyButton {
 public:
  PlayMatchHUD() : FriendlyButton("Football_Match") {}
};

class PlayMatchHUD1 : public FriendlyButton {
 public:
  PlayMatchHUD1() : FriendlyButton("Football_Match 2") {}
};

}  // namespace pa
