// The keeper's three catches, raising a gathered ball, and the contacts that start them.
#include <algorithm>
#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace pa {

namespace {
// A contact with the ball faster than this is heard.
constexpr float kKickSoundSpeed = 2.0f;
// A field player pushed out of the keeper's capsule ends up this far clear of it.
constexpr float kPushClearance = 0.05f;
// Below this speed into the goal a ball is not on its way in (the goal volume's own limit).
constexpr float kInwardSpeed = 0.5f;

bool isDive(GoalKeeper::State s) {
  using S = GoalKeeper::State;
  return s == S::JUMP_LEFT || s == S::JUMP_RIGHT || s == S::JUMP_LEFT_RASO || s == S::JUMP_RIGHT_RASO;
}
}  // namespace

void GoalKeeper::stepGetBall(State s) {
  Rigidbody* body = ballBody();
  switch (s) {
    case State::GET_BALL:
      if (body) body->setKinematic(true);
      holdBallAtHand(0.3f);
      if (!playing("gk_save")) startThrow(1.0f, 2.0f);
      break;
    case State::GET_BALL_DOWN:
      holdBallAtHand(0.3f);
      if (Ball) Ball->owner = &gameObject();
      if (!playing("gk_save_down")) {
        play("gk_raise_ball");
        state = State::UP_WITH_BALL;
      }
      break;
    case State::GET_BALL_UP:
      if (body) body->setKinematic(true);
      holdBallAtHand(0.1f);
      if (!playing("gk_save_up")) startThrow(1.0f, 2.0f);
      break;
    default:
      break;
  }
}

void GoalKeeper::stepUpWithBall(float dt) {
  if (smoke) smoke->stop();
  if (playing("gk_raise_ball")) {
    if (Ball) Ball->owner = &gameObject();
    ballAtHand();
    faceCentre();
    return;
  }
  if (Rigidbody* body = ballBody()) body->setKinematic(true);
  holdBallAtHand(0.3f);
  timeToSacar -= dt;
  if (timeToSacar < 0.0f) startThrow(2.0f, 3.0f);
}

void GoalKeeper::catchBall(float h, bool headingIn) {
  if (!Ball) return;
  Ball->owner = &gameObject();
  // The bands overlap between 0.34 and 0.35, where chest height wins; from 1.3 up is high.
  const char* band = "down";
  State next = State::GET_BALL_DOWN;
  const char* clip = "gk_save_down";
  if (h >= kHighBand) {
    band = "up";
    next = State::GET_BALL_UP;
    clip = "gk_save_up";
  } else if (h > kMiddleBandFrom) {
    band = "middle";
    next = State::GET_BALL;
    clip = "gk_save";
  }
  play(clip);
  state = next;
  pendingBand_ = band;
  pendingSave_ = headingIn;
}

bool GoalKeeper::ballHeadingIn(const vec3& velocity) const {
  if (!goal || !Ball) return false;
  const auto* box = goal->getComponent<BoxCollider>();
  if (!box) return false;
  const Transform& g = goal->transform();
  const vec3 p = g.inverseTransformPoint(Ball->transform().position()) - box->center();
  const vec3 v = g.inverseTransformDirection(velocity);
  if (!(v.z < -kInwardSpeed)) return false;
  // Where the straight path meets the mouth of the goal (the volume's face toward the pitch).
  const float front = box->size().z * 0.5f;
  const float t = std::max(0.0f, (front - p.z) / v.z);
  return std::abs(p.x + v.x * t) <= box->size().x * 0.5f;
}

void GoalKeeper::onCollisionEnter(const Collision& c) {
  GameObject* other = c.gameObject;
  if (!other) return;
  if (other->compareTag("PlayerTeam1") || other->compareTag("OponentTeam")) {
    if (!c.contacts.empty() && currentAcceleration > 0.0f) {
      const ContactPoint& cp = c.contacts.front();
      const vec3 centre = capsuleCollider ? capsuleCollider->center() : vec3(0.0f);
      const vec3 axis = transform().position() + transform().transformDirection(centre);
      const float r = glm::length(vec2(cp.point.x - axis.x, cp.point.z - axis.z));
      const float push = radiusCapsule - r + kPushClearance;
      transform().setPosition(transform().position() + vec3(cp.normal.x * push, 0.0f, cp.normal.z * push));
    }
    currentAcceleration = 0.0f;
    return;
  }
  if (!other->compareTag("Ball")) return;
  const auto* body = other->getComponent<Rigidbody>();
  bool heard = false;
  if (body && !body->isKinematic() && state != State::STOLE_BALL && state != State::UP_WITH_BALL &&
      state != State::PASS_HAND && c.relativeSpeed > kKickSoundSpeed) {
    if (auto* audio = getComponent<AudioSource>(); audio && kick) audio->playOneShot(kick);
    heard = true;
  }
  // A ball on its way in that meets a diving keeper is kept out, held or not.
  if (isDive(state) && !diveSaved_ && ballHeadingIn(-c.relativeVelocity)) {
    diveSaved_ = true;
    engine().events().emit("save", {{"keeper", gameObject().name()}, {"side", side()}, {"how", "dive"}});
  }
  // A fast shot may touch the keeper for a single step: the first touch decides as well as
  // the ones that follow.
  touchBall(c, heard);
}

void GoalKeeper::onCollisionStay(const Collision& c) {
  GameObject* other = c.gameObject;
  if (!other || !other->compareTag("Ball")) return;
  touchBall(c, false);
}

void GoalKeeper::touchBall(const Collision& c, bool heard) {
  if (!coreGame || coreGame->state != CoreGame::InGameState::PLAYING) return;
  coreGame->lastTouched = &gameObject();
  if (state == State::RESTING || state == State::GO_ORIGIN_GOALKEEPER || state == State::STOLE_BALL) {
    if (auto* audio = getComponent<AudioSource>(); audio && kick && !heard) audio->playOneShot(kick);
    const float h = transform().inverseTransformPoint(c.gameObject->transform().position()).y;
    // The velocity the ball met the keeper with, not the one it bounced off at.
    catchBall(h, ballHeadingIn(-c.relativeVelocity));
  }
  if (!despeje && isDive(state)) despeje = true;
}

}  // namespace pa
