#pragma once
// Small trigger components around the pitch: the penalty-area marker that calls a keeper
// back, the kick-off volume that restarts play from the formation, the ball-return volume,
// and the data-only goal banner, referee and team components.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class Ball;
class CoreGame;
class GoalKeeper;

// Sends its keeper back to goal when it strays more than 5 units, unless it is diving or holds
// the ball: sent back, a keeper lets go of the ball, and one that caught it out there would catch
// and drop it step after step until it was back.
class Area : public Component {
 public:
  GoalKeeper* goalkeeper = nullptr;
  CoreGame* coreGame = nullptr;
  void start() override;
  void update() override;
};

// A field player entering this volume restarts play from the formation.
class przesuwacz : public Component {
 public:
  CoreGame* coreGame = nullptr;
  void onTriggerEnter(Collider& other) override;
};

// Anything entering this volume puts the ball back in the home half, 10 units from the centre.
class kikof : public Component {
 public:
  pa::Ball* Ball = nullptr;
  GameObject* center = nullptr;
  void onTriggerEnter(Collider& other) override;
};

class GoalHUD : public Component {
 public:
  void GoalFixed() {}
  void GoalRestart() {}
};

class Referee : public Component {
 public:
  std::shared_ptr<AudioClip> whistle;
};

class Team : public Component {
 public:
  std::string nameTeam;
};

}  // namespace pa
