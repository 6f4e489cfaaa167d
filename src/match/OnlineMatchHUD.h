#pragma once
// What the person sees of the network during an online match: "WAITING FOR THE OTHER SIDE"
// while the match stands still for the other machine, the input delay in a corner (in milliseconds), and the
// leave question on Escape (Y or Return leaves and tells the other side, N or Escape plays
// on; the match does not pause, since the other side plays on). It draws in the GUI pass and
// reads the keys the match itself does not see, so it works while the match is held.
#include <string>

#include "platform/core/Component.h"

namespace pa {

class OnlineMatchHUD : public Component {
 public:
  void onGUI() override;
  bool asking() const { return asking_; }
  // The corner's line: the input delay as a player counts it, in milliseconds.
  static std::string delayText(Engine& engine, int ticks);

 private:
  bool asking_ = false;
};

}  // namespace pa
