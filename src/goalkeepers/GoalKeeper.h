#pragma once
// A goalkeeper: guards its goal facing the ball, comes out for a loose ball or an attacker's,
// catches in three bands by the ball's height, dives when its dive trigger says so, and
// restarts play with a throw to the nearest team-mate in front.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Animation;
class AudioClip;
class Ball;
class CapsuleCollider;
class CoreGame;
class Goal;
class ParticleSystem;
class Rigidbody;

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

  // The keeper comes out for the ball closer than this.
  static constexpr float kComeOutDistance = 5.0f;
  // Catch bands by the ball's height in the keeper's frame: low up to 0.34 (the low band's
  // 0.35 overlaps the chest band, which wins there), chest height below 1.3, high from 1.3.
  static constexpr float kMiddleBandFrom = 0.34f;
  static constexpr float kHighBand = 1.3f;
  // The throw leaves the hand at this fraction of "gk_throw_up".
  static constexpr float kReleaseTime = 0.65f;
  // Force per unit of the throw vector, applied for one physics step.
  static constexpr float kThrowForce = 500.0f;
  // A receiver must stand this far in front of the keeper.
  static constexpr float kReceiverAhead = 2.0f;
  // Dives slide sideways until this fraction of their clip.
  static constexpr float kSlideUntil = 0.45f;
  // Speed of the walk back to the spot, and how close counts as back.
  static constexpr float kReturnSpeed = 5.0f;
  static constexpr float kBackAtSpot = 0.5f;
  // While the keeper has the ball in its hands no field player stands closer than this (centre
  // to centre, along the ground), and until its throw has left this circle no opponent does: a
  // throw aimed at a team-mate's feet flies at body height, and one that hits a player near the
  // keeper bounces back into its own net. Team-mates may come in for a short throw.
  static constexpr float kClearSpace = 4.0f;
  // The thrown ball keeps the circle clear of opponents for at most this long.
  static constexpr float kThrowClearSeconds = 1.5f;
  // A keeper that has the ball in its hands behind its goal line (a dive or a catch can take
  // it there) walks out with it, at its walking-back pace, to stand this far in front of the
  // line before it throws: a throw from inside the net meets the net.
  static constexpr float kOutOfNet = 0.6f;
  // Upright capsule centre: the capsule stands on the keeper's feet.
  static constexpr float kUprightCentreY = 0.91f;
  // Where a keeper without a hand bone holds the ball: chest height above its feet.
  static constexpr float kChestHeight = 1.2f;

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
  static const char* stateName(State s);

  // The first object named `name` in `current`'s hierarchy, `current` included, depth first.
  static GameObject* SearchHierarchyForBone(GameObject* current, std::string_view name);
  // Animation event of the dive clips: the landing thud.
  void _eventHitGround();
  // Turns toward `target` about the vertical and brakes the run by up to a quarter.
  void TurnControlPlayer(const vec3& target);
  // Picks the throw's receiver, puts it in WAITING_FOR_PASS and returns where to throw: the
  // receiver's position, or the centre spot when the side has nobody to throw to.
  vec3 SetPlayerToPassWithHand();
  // The team-mate nearest the ball among those more than 2 units in front that no other field
  // player stands in the way of; when every one of them is blocked, the nearest of them; or
  // nullptr.
  GameObject* SearchPlayerNearBall(const std::vector<GameObject*>& side);
  void SelectWalkOrPlay(float result);
  // True while the ball is in this keeper's hands: caught, gathered, raised, held through a
  // dive, or up for the throw and not yet let go.
  bool holdsBall() const;
  // True while one of the four dive clips plays.
  bool diving() const;
  // The side this keeper plays for: "home" or "visiting".
  const char* side() const;
  // The visiting keeper while the computer plays the visiting side.
  bool playsForComputer() const;

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionStay(const Collision& collision) override;
  void onCollisionExit(const Collision&) override {}

 private:
  bool headSeen_ = true;  // false when no picture is drawn: the head's turn waits
  // GoalKeeper.cpp: the guard, the walk back and the run at the ball.
  void stepResting();
  void stepGoOrigin(float dt);
  void stepStoleBall(float dt);
  void runStep(float dt);
  float advanceFactor() const;
  // GoalKeeperCatch.cpp: the three catches and raising the ball.
  void stepGetBall(State s);
  void stepUpWithBall(float dt);
  void catchBall(float height, bool headingIn);
  // A touch of the ball in open play, first or later: the catch by height, or the hold of a dive.
  // `heard` says the touch's sound has already played this step.
  void touchBall(const Collision& collision, bool heard);
  // GoalKeeperThrow.cpp
  void stepPassHand();
  void startThrow(float minWait, float maxWait);
  // GoalKeeperDive.cpp
  void stepDive(State s, float dt);
  // Shared helpers.
  Animation* anim() const;
  Rigidbody* ballBody() const;
  bool ownsBall() const;
  void holdBallAtHand(float offset);
  void ballAtHand();
  void faceCentre();
  void uprightCapsule();
  // Moves the field players within kClearSpace of the keeper out to that distance: all of
  // them, or the other side's only.
  void clearSpace(bool teamMatesToo);
  // With the ball in its hands behind (or on) its goal line: a step out toward the pitch.
  void stepOutOfNet(float dt);
  void play(std::string_view clip);
  bool playing(std::string_view clip) const;
  // Whether the ball's straight path along the ground crosses this keeper's goal line between
  // the posts: what turns a catch or a dive into a save.
  bool ballHeadingIn(const vec3& velocity) const;
  void report();

  quat headRest_{1.0f, 0.0f, 0.0f, 0.0f};  // head rotation relative to the body at start
  State reportedState_ = State::RESTING;
  // A catch made in this frame's physics steps, reported once the frame settles on it.
  const char* pendingBand_ = nullptr;
  bool pendingSave_ = false;
  bool diveSaved_ = false;               // this dive has already been told as a save
  GameObject* throwReceiver_ = nullptr;  // who the last throw went to, if anybody
  float throwClearFor_ = 0.0f;           // the thrown ball keeps opponents out this long yet
};

}  // namespace pa
