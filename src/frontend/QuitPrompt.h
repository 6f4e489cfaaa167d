#pragma once
// Escape in a window: a match pauses and asks whether to quit; the title asks too. Return or
// "y" quits, Escape again or "n" goes back (a match at the speed it had). A match's prompt
// also opens the OPTIONS panel with "o"; the match stays paused until the prompt closes.
#include "platform/core/Component.h"

namespace pa {

class GameObject;
class OptionsMenu;

class QuitPrompt : public Component {
 public:
  GameObject* panel = nullptr;  // the question, hidden until Escape
  bool pausesGame = false;
  OptionsMenu* options = nullptr;  // the match's OPTIONS panel, hidden until "o"

  void start() override;
  void update() override;
  bool asking() const { return asking_; }

 private:
  void close();
  bool asking_ = false;
  float scaleBefore_ = 1.0f;
};

}  // namespace pa
