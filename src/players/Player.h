#pragma once
// An outfield player: role, speed, stamina, formation spot and the per-frame state machine
// that hands the player to a person's control, to a pass, shot or tackle, or to off-ball
// movement and the computer opponent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class AudioClip;
class Animation;
class Ball;
class CapsuleCollider;
class CoreGame;
class GoalKeeper;
class ParticleSystem;
class ProgressBarBehaviour;
class ProgressBarBehaviour1;
struct Texture;

class Player : public Component {
 public:
  enum class TypePlayer : std::int32_t { DEFENDER = 0, MIDDLER = 1, ATTACKER = 2 };
  enum class State : std::int32_t {
    PREPARE_TO_KICK_OFF = 0,
    KICK_OFFER = 1,
    RESTING = 2,
    GO_ORIGIN = 3,
    CONTROLLING = 4,
    PASSING = 5,
    SHOOTING = 6,
    MOVE_AUTOMATIC = 7,
    ONE_STEP_BACK = 8,
    STOLE_BALL = 9,
    OPONENT_ATTACK = 10,
    PICK_BALL = 11,
    CHANGE_DIRECTION = 12,
    SAQUE_BANDA = 13,
    SAQUE_CORNER = 14,
    TACKLE = 15,
    WAITING_FOR_PASS = 16,
    CELEBRATION = 17,
    SAD = 18,
  };

  static constexpr float STAMINA_DIVIDER = 64.0f;
  static constexpr float STAMINA_MIN = 0.5f;
  static constexpr float STAMINA_MAX = 1.0f;
  static constexpr float initialDisplacement = 20.0f;
  static constexpr float TIME_TO_CHANGE_OWNER_ALLOWED = 2.0f;

  float accelerationValue = 3.0f;
  float ustawiaczturbodzialacza = 1.0f;
  float accelerationValueSingletrudnosc = 3.0f;
  GameObject* turbo1 = nullptr;
  GameObject* turbo2 = nullptr;
  GameObject* mgla1 = nullptr;
  GameObject* mgla2 = nullptr;
  std::shared_ptr<AudioClip> skid;
  std::shared_ptr<AudioClip> pass_sound;
  std::string Name;
  float posiadanieplayer = 0.0f;
  float posiadanieoponent = 0.0f;
  TypePlayer type = TypePlayer::DEFENDER;
  float Speed = 1.0f;
  float zmieniaczyk = 0.0f;
  vec3 actualVelocityPlayer{0.0f};
  vec3 oldVelocityPlayer{0.0f};
  vec3 actualVelocityPlayer1{0.0f};
  vec3 oldVelocityPlayer1{0.0f};
  pa::Ball* Ball = nullptr;
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;
  vec3 resetPosition{0.0f};
  vec3 initialPosition{0.0f};
  vec3 originalPosition{0.0f};
  float inputSteer = 0.0f;
  GameObject* goalPosition = nullptr;
  GameObject* headTransform = nullptr;
  bool temporallyUnselectable = false;
  float timeToBeSelectable = 1.0f;
  float maxDistanceFromPosition = 20.0f;
  float randomDistanceToShoot = 0.0f;
  float originalCapsuleHeight = 0.0f;
  float mnoznikpredkosci1 = 1.2f;
  float mnoznikpredkosci2 = 1.2f;
  State state = State::PREPARE_TO_KICK_OFF;
  State prevState = State::PREPARE_TO_KICK_OFF;
  float timeToRemove = 3.0f;
  float timeToPass = 1.0f;
  GameObject* hand_bone = nullptr;
  CoreGame* coreGame = nullptr;
  pa::ProgressBarBehaviour* ProgressBarBehaviour = nullptr;
  pa::ProgressBarBehaviour1* ProgressBarBehaviour1 = nullptr;
  std::shared_ptr<Texture> barTexture;
  std::shared_ptr<Texture> barStaminaTexture;
  std::int32_t barPosition = 0;
  quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float stamina = 1.0f;
  float currentAcceleration = 0.0f;
  ParticleSystem* smoke = nullptr;
  struct Ray {
    vec3 origin{0.0f};
    vec3 direction{0.0f};
  } ray;
  float radiusCapsule = 0.0f;
  CapsuleCollider* capsuleCollider = nullptr;
  float periodTimeToFinishWaitForPass = 3.0f;
  float timeToFinishWaitForPass = 1.5f;
  float altura = 0.0f;
  float speedOfOponentAttack = 0.0f;
  float speedOfOponent = 0.0f;
  vec3 dirGeneral{0.0f};
  vec3 dirGeneral1{0.0f};
  float periodTimeToWaitStole = 3.0f;
  float timeToWaitStole = 0.0f;
  GoalKeeper* goalKeeperOponent = nullptr;
  GoalKeeper* goalKeeper = nullptr;
  GameObject* zmieniacztrybuny = nullptr;
  float zderzenie = 0.0f;
  float timeToChangeOwnerAgain = 2.0f;

  State GetState() const { return state; }
  void SetState(State s) {
    prevState = state;
    state = s;
  }
  // The first object named `name` in `current`'s hierarchy, `current` included, depth first.
  static GameObject* SearchHierarchyForBone(GameObject* current, std::string_view name);

  // What the player learns about itself and the match when created and when play begins.
  void awake() override;
  void start() override;
};

}  // namespace pa
