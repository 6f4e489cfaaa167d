#pragma once
// The buttons that move between scenes by name: the four friendly-match buttons write the
// kind of match first; the home button also ends a pause, or its own wait would never end, and
// tells the title to keep the stored credits until someone asks for a game.
// LevelOfDifficulty is the difficulty widget, which changes nothing.
#include <string>

#include "platform/core/Component.h"

namespace pa {

// Shared by the five buttons: OnClick() does `before`, waits, then loads `target` by name.
class SceneButton : public Component {
 public:
  void awake() override;
  void OnClick();

 protected:
  SceneButton(const char* target, float waitSeconds) : target_(target), wait_(waitSeconds) {}
  virtual void before() = 0;
  void writeFriendly();

 private:
  Routine LoadScene(std::string _name);
  const char* target_;
  float wait_;
};

class FriendlyMatch : public SceneButton {
 public:
  FriendlyMatch() : SceneButton("SelectTeams", 0.1f) {}
  void before() override { writeFriendly(); }
};
// The title's way to the saved replays.
class ReplaysButton : public SceneButton {
 public:
  ReplaysButton() : SceneButton("Replays", 0.1f) {}
  void before() override {}
};
// The mode menu's way to a match against someone on another machine (also the N key).
class OnlineButton : public SceneButton {
 public:
  OnlineButton() : SceneButton("Online", 0.1f) {}
  void before() override {}
  void update() override;
};
// The title's way to the COMPETITIONS screen (also the C key).
class CompetitionsButton : public SceneButton {
 public:
  CompetitionsButton() : SceneButton("Competitions", 0.1f) {}
  void before() override {}
};
// The title's way to the OPTIONS screen.
class OptionsButton : public SceneButton {
 public:
  OptionsButton() : SceneButton("Options", 0.1f) {}
  void before() override {}
};
class FriendlyMatch1 : public SceneButton {
 public:
  FriendlyMatch1() : SceneButton("SelectTeams 1", 0.1f) {}
  void before() override { writeFriendly(); }
};
class PlayMatchHUD : public SceneButton {
 public:
  PlayMatchHUD() : SceneButton("Football_Match", 0.1f) {}
  void before() override { writeFriendly(); }
};
class PlayMatchHUD1 : public SceneButton {
 public:
  PlayMatchHUD1() : SceneButton("Football_Match 2", 0.1f) {}
  void before() override { writeFriendly(); }
};
class HomeButtonHUD : public SceneButton {
 public:
  HomeButtonHUD() : SceneButton("MainMenu", 1.0f) {}
  void before() override;
};

class LevelOfDifficulty : public Component {
 public:
  void OnClick() {}
  void OnChange(const std::string& /*_selectedString*/) {}
};

}  // namespace pa
