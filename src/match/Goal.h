#pragma once
// The trigger volume inside a goal: counts a goal when the ball goes in moving into the net or
// carried by a field player, shows the banner and starts the goal sequence. Its forward axis
// points out of the goal, toward the pitch.
#include <memory>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;
class Ball;
class CoreGame;

class Goal : public Component {
 public:
  pa::Ball* Ball = nullptr;
  GameObject* goalKeeper = nullptr;
  GameObject* gol1 = nullptr;  // banner: the visiting side scored
  GameObject* gol2 = nullptr;  // banner: the home side scored
  AudioSource* audioSource = nullptr;
  CoreGame* ingame = nullptr;
  CoreGame* coreGame = nullptr;
  std::shared_ptr<AudioClip> goal_tlum;

  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace pa
