#pragma once
// A goalkeeper: guards its goal, comes out for the ball, catches, dives when the dive trigger
// says so, and restarts play with a throw to the nearest team-mate in front.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class AudioClip;
class Ball;
class CapsuleCollider;
class CoreGame;
class Goal;
class ParticleSystem;

class GoalKeeper : public Component {
 public:
  enum class State : std::int32_t {
    RESTING = 0,
    GO_ORIGIN_GOALKEEPER = 1,
    STOLE_BALL = 2,
    GET_BALL = 3,
    GET_BALL_DOWN = 4,
    GET_BALL_UP = 5,
    UP_WITH_BALL = 6,
    PASS_HAND = 7,
    SAQUE_PUERTA = 8,
    JUMP_LEFT = 9,
    JUMP_RIGHT = 10,
    JUMP_LEFT_RASO = 11,
    JUMP_RIGHT_RASO = 12,
  };

  std::shared_ptr<AudioClip> hitGround;
  std::shared_ptr<AudioClip> kick;
  float accelerationValue = 3.0f;
  std::string Name;
  State state = State::RESTING;
  bool despeje = false;
  Goal* goal = nullptr;
  GameObject* centro_campo = nullptr;
  pa::Ball* Ball = nullptr;
  vec3 initial_Position{0.0f};
  GameObject* hand_bone = nullptr;
  float timeToSacar = 1.0f;
  CapsuleCollider* capsuleCollider = nullptr;
  GameObject* headTransform = nullptr;
  float currentAcceleration = 0.0f;
  ParticleSystem* smoke = nullptr;
  float radiusCapsule = 0.0f;
  quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  CoreGame* coreGame = nullptr;
  float altura = 0.0f;
  float distanceToJump = 0.0f;
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;

  State GetState() const { return state; }
  void SetState(State s) { state = s; }

  // What the keeper learns about itself and the match when play begins.
  void start() override;
};

}  // namespace pa
