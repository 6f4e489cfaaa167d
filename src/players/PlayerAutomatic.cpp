// Players nobody steers: the formation spot that follows the own side's ball carrier, the
// off-ball runs around it, and the computer's ball winner and ball carrier.
#include <algorithm>
#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "players/Player.h"

namespace pa {

namespace {
constexpr float kOffBallRun = 5.5f;  // run factor of an off-ball player
constexpr float kHoldBand = 5.0f;    // an off-ball player this close to the ball, or closer, holds
constexpr float kArrived = 1.5f;     // an aim nearer than this counts as reached
constexpr float kCutOff = 4.0f;      // a chaser waits this far from the carrier, goalward
constexpr float kAlertTurn = 0.5f;   // seconds of the chaser's turn toward the carrier
// Help: the home team-mate nearest the computer's carrier, if within this many units, runs at
// it (from further the run would leave the side's shape for nothing), at the off-ball pace,
// and slides in one frame in this many while the ball is in reach in front.
constexpr float kPressRange = 14.0f;
constexpr int kPressTackleOneIn = 8;

float flatGap(const GameObject& a, const GameObject& b) {
  const vec3 d = a.transform().position() - b.transform().position();
  return std::sqrt(d.x * d.x + d.z * d.z);
}
}  // namespace

bool Player::pressing() const {
  if (!helped() || !Ball || twoPlayers() || !gameObject().compareTag("PlayerTeam1")) return false;
  const GameObject* owner = Ball->owner;
  if (!owner || !owner->compareTag("OponentTeam")) return false;
  const GameObject* best = nullptr;
  float bestGap = kPressRange;
  for (const GameObject* o : players) {
    const Player* p = o->getComponent<Player>();
    if (!p || o == Ball->inputPlayer || p->temporallyUnselectable || p->state != State::MOVE_AUTOMATIC) continue;
    const float gap = flatGap(*o, *owner);
    if (gap < bestGap) {
      bestGap = gap;
      best = o;
    }
  }
  return best == &gameObject();
}

void Player::pressCarrier() {
  const float dt = time().deltaTime();
  const vec3 pos = transform().position();
  const vec3 ball = Ball->transform().position();
  const vec3 b = transform().inverseTransformPoint(ball);
  const bool inReach = b.z > 0.0f && glm::length(b) < 1.0f;  // within a unit, in front
  if (smoke && !smoke->isPlaying()) smoke->play();
  TurnControlPlayer({ball.x, pos.y, ball.z});
  if (inReach) {
    // There: it faces the ball and waits for its moment to slide in.
    currentAcceleration = 0.0f;
    Reposo();
    if (random().range(0, kPressTackleOneIn) == 0) startTackle();
    return;
  }
  currentAcceleration += accelerationValue * dt;
  SelectWalkOrPlay(currentAcceleration);
  moveForward(kOffBallRun * dt * stamina * Speed * currentAcceleration);
}

void Player::shiftFormation() {
  if (!Ball) return;
  GameObject* owner = Ball->owner;
  if (owner && owner->tag() == gameObject().tag()) {
    if (stamina > 0.6f) {
      const float z = owner->transform().position().z;
      const float fz = owner->transform().forward().z;
      switch (type) {
        case TypePlayer::ATTACKER:
          initialPosition.z = z + fz * 5.0f;
          break;
        case TypePlayer::MIDDLER:
          initialPosition.z = z + fz * 2.0f;
          break;
        case TypePlayer::DEFENDER:
          initialPosition.z = z - fz * 2.0f;
          break;
      }
    }
  } else {
    initialPosition = originalPosition;
  }
}

void Player::stepMoveAutomatic() {
  if (pressing()) {
    pressCarrier();
    return;
  }
  timeToWaitStole = 0.0f;
  timeToRemove += time().deltaTime();
  const vec3 pos = transform().position();
  const float dSpot = glm::length(initialPosition - pos);
  const float dBall = Ball ? glm::length(Ball->transform().position() - pos) : 0.0f;
  if (dSpot > maxDistanceFromPosition) {
    PlayerComeBack();
  } else {
    MoveInsideLimits(dBall);
  }
}

void Player::PlayerComeBack() {
  const float dt = time().deltaTime();
  currentAcceleration += accelerationValue * dt;
  TurnControlPlayer(initialPosition);
  if (Animation* a = anim()) a->play("running");
  moveForward(kOffBallRun * dt * stamina * Speed * currentAcceleration);
}

void Player::MoveInsideLimits(float distBall) {
  if (!Ball) return;
  const float dt = time().deltaTime();
  const vec3 pos = transform().position();
  const vec3 ballPos = Ball->transform().position();
  // The point maxDistanceFromPosition beyond the spot, toward the ball as this player sees it.
  const vec3 n = safeNormalize(vec3(ballPos.x - pos.x, 0.0f, ballPos.z - pos.z), transform().forward());
  const vec3 post = initialPosition + n * maxDistanceFromPosition;
  // Within 5 units of the ball it holds where it is and lets its run die out; the chaser and
  // the steered player are the ones who go for the ball.
  vec3 o{0.0f};
  if (distBall > kHoldBand) o = transform().inverseTransformPoint(post);
  if (glm::length(o) < kArrived) {
    timeToRemove = 0.0f;
    if (currentAcceleration > 0.0f) {
      moveForward(2.0f * dt * Speed * currentAcceleration, &actualVelocityPlayer);
      moveForward(2.0f * dt * Speed * currentAcceleration, &actualVelocityPlayer1);
      SelectWalkOrPlay(currentAcceleration);
    } else {
      Reposo();
      if (smoke) smoke->stop();
    }
    return;
  }
  TurnControlPlayer(transform().transformPoint(o));
  if (smoke && !smoke->isPlaying()) smoke->play();
  currentAcceleration += accelerationValue * dt;
  SelectWalkOrPlay(currentAcceleration);
  moveForward(kOffBallRun * dt * stamina * Speed * currentAcceleration);
}

void Player::stepStoleBall() {
  if (!Ball) return;
  const float dt = time().deltaTime();
  const vec3 pos = transform().position();
  // Distances to the target are measured from the nearest whole-unit spot (halves to even).
  const vec3 p{std::nearbyint(pos.x), pos.y, std::nearbyint(pos.z)};
  if (goalKeeperOponent) dirGeneral = safeNormalize(goalKeeperOponent->initial_Position - pos, vec3(0.0f));
  currentAcceleration += accelerationValue * dt;
  restoreCapsule();
  GameObject* owner = Ball->owner;
  const bool homeCarrier = owner && owner->compareTag("PlayerTeam1");
  const vec3 ballPos = Ball->transform().position();
  vec3 target = homeCarrier ? owner->transform().position() + dirGeneral * kCutOff : ballPos;
  const vec3 b = transform().inverseTransformPoint(ballPos);
  const bool goForBall = timeToWaitStole > periodTimeToWaitStole;
  if (goForBall) target = ballPos;
  const bool inReach = b.z > 0.0f && b.z < 1.0f && b.x > -2.0f && b.x < 2.0f && glm::length(b) < 1.0f;
  // Gone for a carrier's ball, the chaser is there only once the ball is within its tackle's
  // reach: the rounded spot alone can leave it standing out of reach of a carrier who does not
  // move, and then neither of them would ever play on.
  const bool there = goForBall && homeCarrier ? inReach : glm::length(target - p) <= 1.0f;
  const bool two = twoPlayers();
  bool run = false;
  if (!there) {
    if (smoke && !smoke->isPlaying()) smoke->play();
    run = !two;
  } else {
    if (smoke) smoke->stop();
    timeToWaitStole += dt;
    if (homeCarrier || (two && owner && owner->compareTag("OponentTeam"))) {
      // Watch the carrier, getting its breath back.
      currentAcceleration = 0.0f;
      stamina += dt;
      if (Animation* a = anim()) a->play("alert");
      // One turn at a time: a turn started anew every frame would hardly move.
      const vec3 at = owner->transform().position();
      if (!isTweening(gameObject())) tweenLookAt(gameObject(), {at.x, pos.y, at.z}, kAlertTurn);
    }
    run = !owner;
  }
  if (run) {
    TurnControlPlayer(target);
    SelectWalkOrPlay(currentAcceleration);
    moveForward(speedOfOponent * dt * stamina * Speed * currentAcceleration);
  }
  // A chance each frame, by the difficulty, to slide in when the carrier's ball is just in front.
  const int oneIn = coreGame ? std::max(1, coreGame->tuning().tackleOneIn) : 3;
  if (!two && homeCarrier && owner != &gameObject() && inReach && random().range(0, oneIn) == oneIn - 1) {
    timeToWaitStole = 0.0f;
    startTackle();
  }
}

void Player::computerAttack() {
  // A carrier that has lost the ball (to a keeper, say, whose catch leaves the chasers alone)
  // goes back to its place instead of passing or shooting a ball it no longer has.
  if (!ownsBall()) {
    state = State::MOVE_AUTOMATIC;
    return;
  }
  const float dt = time().deltaTime();
  if (smoke && !smoke->isPlaying()) smoke->play();
  currentAcceleration += accelerationValueSingletrudnosc * dt;
  SelectWalkOrPlay(currentAcceleration);
  if (!goalPosition) return;
  const Transform& goal = goalPosition->transform();
  TurnControlPlayer(goal.position());
  moveForward(speedOfOponentAttack * dt * stamina * Speed * 0.7f * currentAcceleration);  // slowed by the ball
  Animation* a = anim();
  Random& r = random();
  // Pass decision, every one to three seconds, when a team-mate is in front.
  timeToPass -= dt;
  if (timeToPass < 0.0f) {
    const bool f = SomeoneInFront(oponents);
    timeToPass = r.range(1.0f, 3.0f);
    if (f) {
      state = State::PASSING;
      if (a) a->play("pass");
      timeToBeSelectable = 2.0f;
    }
  }
  const vec3 pos = transform().position();
  const float dist = glm::length(goal.position() - pos);
  const float gz = transform().inverseTransformPoint(goal.position()).z;
  const float toGoal = angle(transform().forward(), goal.position() - pos);
  const float fromLine = goal.inverseTransformPoint(pos).z;
  // At the goal line: play it back across.
  if (fromLine < kPassBackFromLine) {
    timeToPass = r.range(1.0f, 3.0f);
    if (a) a->play("pass");
    timeToBeSelectable = 1.0f;
    prevState = state;
    state = State::PASSING;
  }
  // Facing the goal and close enough: shoot.
  if (toGoal < 20.0f && gz > 0.0f && dist < randomDistanceToShoot && fromLine > 4.0f) {
    randomDistanceToShoot = r.range(7.0f, 10.0f);
    state = State::SHOOTING;
    if (a) a->play(randomDistanceToShoot > 8.0f ? "shoot2" : "shoot");
    timeToBeSelectable = 1.0f;
  }
}

bool Player::SomeoneInFront(const std::vector<GameObject*>& team_players) const {
  for (const GameObject* o : team_players) {
    if (transform().inverseTransformPoint(o->transform().position()).z > 0.0f) return true;
  }
  return false;
}

void Player::CheckRayCollision(float distance) {
  const vec3 fwd = transform().forward();
  const vec3 centre = capsuleCollider ? capsuleCollider->center() : vec3(0.0f);
  ray.origin = transform().position() + centre + vec3(0.0f, 0.5f, 0.0f) + fwd * (radiusCapsule + 0.3f);
  ray.direction = fwd;
  const auto hit = scene().system<PhysicsWorld>().raycast(ray.origin, ray.direction, distance, "Default");
  if (!hit) return;
  if (currentAcceleration > 0.0f) {
    transform().setPosition(transform().position() + hit->normal * (distance - hit->distance));
  }
  currentAcceleration = 0.0f;
}

void Player::SetRandomDistanceToShoot() {
  randomDistanceToShoot = random().range(7.0f, 10.0f);
}

}  // namespace pa
