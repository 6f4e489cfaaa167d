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
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace pa {

class AudioClip;
class Animation;
class Ball;
class CapsuleCollider;
class CoreGame;
class GoalKeeper;
class ParticleSystem;
class Random;
class ProgressBarBehaviour;
class ProgressBarBehaviour1;
struct Collision;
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
  // The computer's carrier this near the goal line (or past it) plays the ball back across.
  static constexpr float kPassBackFromLine = 1.0f;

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

  // A carrier keeps the ball this long against an opponent's touch (a slide takes it at once),
  // so two players touching it together do not swap it at every physics step.
  static constexpr float kHoldAgainstTouch = 0.3f;

  // The head bone's roll after it is turned toward the ball. Our rig's head bone shares the
  // body's axes (+z out of the face, +y up), so an upright head has no roll at all.
  static constexpr float kHeadRoll = 0.0f;

  State GetState() const { return state; }
  void SetState(State s) {
    prevState = state;
    state = s;
  }
  static const char* stateName(State s);

  // Turns toward a world point (the further off, the faster) and brakes the run by up to 25 %.
  // `quickness` scales the turn (1 as the match has it).
  void TurnControlPlayer(const vec3& target, float quickness = 1.0f);
  // Running clip for a running intensity: walk up to 0.5, then run (tired below 0.5 stamina).
  void SelectWalkOrPlay(float result);
  // Standing clip: rest, or tired below 0.6 stamina.
  void Reposo();
  // The first object named `name` in `current`'s hierarchy, `current` included, depth first.
  static GameObject* SearchHierarchyForBone(GameObject* current, std::string_view name);

  // A person's control of this player: person 1 (home) and person 2 (visiting, two players).
  void Case_Controlling();
  // Person 2's control with two players; otherwise the computer's ball carrier.
  void Case_Oponent_Attack();
  // The side's timed turbo, 1 s after its possession count passed 701, for 9 s.
  Routine Turbodzialacz1();
  Routine Turbodzialacz2();

  // Clip events: the ball leaves the foot (only while this player owns it).
  void _eventPass();
  void _eventShoot();
  void _eventTackle();
  // Lays one skid mark and keeps the next 0.2 s away.
  Routine slizgaj();

  // Off-ball positioning around the formation spot, and the run back to it.
  void MoveInsideLimits(float distBall);
  void PlayerComeBack();
  // True when a member of the list stands in front of this player.
  bool SomeoneInFront(const std::vector<GameObject*>& team_players) const;
  // Probes ahead on the "Default" layer and stops the run at an obstacle.
  void CheckRayCollision(float distance);
  void SetRandomDistanceToShoot();

  bool twoPlayers() const;

  // What the player learns about itself and the match when created and when play begins.
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionStay(const Collision& collision) override;
  void onCollisionExit(const Collision& collision) override;
  void onGUI() override;

 private:
  // One person's side of the controls, as the ball holds them.
  struct Person {
    float horizontal;
    float vertical;
    bool pass;
    bool* shootReleased;
    GameObject* pressing;
    float* shootHeld;
    GameObject* steered;
    float multiplier;
    vec3* slot;
  };
  Person person(int which);
  // The speed of a computer's shot, by the difficulty.
  float computerShot(Random& r) const;
  void controlStep(int which);
  void countPossession();
  void dispatch();
  void stepPassing();
  void stepShooting();
  void stepTackle();
  void stepWaitingForPass();
  void stepMoveAutomatic();
  void stepStoleBall();
  void computerAttack();
  void shiftFormation();
  void trackHead();
  void drawBars();
  void moveForward(float distance, vec3* slot = nullptr);
  void turnYaw(float degrees);
  void startTackle();
  void randomSpin();
  bool ownsBall() const;
  // Whether this player's touch takes the ball from whoever holds it now.
  bool mayTakeBall() const;
  // A touch of the ball (at height `h` in this player's frame) takes it when it is low enough
  // and the touch may take it.
  void takeBallIfLow(float h);
  // The newcomer's help is on for this match (match/MatchHelp.h).
  bool helped() const;
  // Help: where a push of the stick (`stick`, a world direction) sends this steered player
  // instead, after the ball or (with it) at the goal; false to run where the stick points.
  bool chaseTarget(const vec3& stick, vec3& target) const;
  // Help: the ball from far out goes long toward the attacked goal; false when near enough
  // for a shot.
  bool longBall();
  // Help: the shot's direction and power for a person near the goal.
  void helpedShot(float& power, vec3& direction) const;
  // Help: this unsteered home player is the one that presses the computer's carrier; it runs
  // at the ball and slides in when it is in reach.
  bool pressing() const;
  void pressCarrier();
  bool personSteered() const;
  vec3 steerRight() const;
  vec3 steerForward() const;
  void restoreCapsule();
  void noteState();
  Animation* anim() const { return animation_; }

  Animation* animation_ = nullptr;
  bool headSeen_ = true;  // false when no picture is drawn: the head's turn waits
  State reportedState_ = State::PREPARE_TO_KICK_OFF;
  double tookBallAt_ = -1.0e9;  // fixed-step time at which this player last took the ball
  double heldBallAt_ = -1.0e9;  // time of the last frame that ended with this player on the ball
};

}  // namespace pa
