#pragma once
// The dive trigger on a child of each keeper: when the ball enters it fast and heading for the
// goal, decides whether the keeper dives, to which side, high or low, and how fast it slides.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class CoreGame;
class GoalKeeper;

class GoalKeeperJumper : public Component {
 public:
  // Only a ball faster than this makes the keeper dive.
  static constexpr float kDiveSpeed = 6.0f;
  // An aim point this close to the keeper's centre line is left to the catch.
  static constexpr float kCentreLine = 0.4f;
  // Aim points lower than this dive low.
  static constexpr float kLowDive = 1.0f;

  GoalKeeper* goalKeeper = nullptr;
  CoreGame* coreGame = nullptr;
  GameObject* cube = nullptr;  // set by the scene; nothing reads it

  // Largest sideways dive speed at the match's difficulty.
  float reach() const;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace pa
