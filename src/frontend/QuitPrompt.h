#pragma once
// Escape in a window: a match pauses and asks whether to quit; the title asks too. Return or
// "y" quits, Escape again or "n" goes back (a match at the speed it had). A match's prompt
// also opens the OPTIONS panel with "o"; the match stays paused until the prompt closes.
// While it asks, nothing under it takes a click, nothing on a menu reads a key, marks drawn
// on the world are hidden, and the key that answers it is taken: one press, one action.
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
  void onDestroy() override;
  bool asking() const { return asking_; }

 private:
  void close();
  bool take(const char* key);
  void block(bool on);
  bool asking_ = false;
  float scaleBefore_ = 1.0f;
};

}  // namespace pa
