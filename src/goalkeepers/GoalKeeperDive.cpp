// The four dives: the sideways slide, holding a ball met on the way, and what follows.
#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

namespace {
// A ball held in a dive sits this far along the hand's own forward.
constexpr float kDiveHoldOffset = 0.2f;
}  // namespace

void GoalKeeper::stepDive(State s, float dt) {
  const bool left = s == State::JUMP_LEFT || s == State::JUMP_LEFT_RASO;
  const bool low = s == State::JUMP_LEFT_RASO || s == State::JUMP_RIGHT_RASO;
  const char* clip = s == State::JUMP_LEFT        ? "gk_clear_left_up"
                     : s == State::JUMP_RIGHT     ? "gk_clear_right_up"
                     : s == State::JUMP_LEFT_RASO ? "gk_clear_left_down"
                                                  : "gk_clear_right_down";
  if (capsuleCollider) {
    capsuleCollider->setDirection(0);  // lying along the keeper's sideways axis
    if (low) capsuleCollider->setCenter(vec3(0.0f));
  }
  const bool inAir = playing(clip);
  if (inAir) {
    if (anim()->normalizedTime(clip) < kSlideUntil) {
      const vec3 sideways = transform().right() * (left ? -1.0f : 1.0f);
      transform().setPosition(transform().position() + sideways * (distanceToJump * dt));
    } else {
      // The landing ends the slow motion begun for the shot, but never lifts a pause.
      Time& clock = engine().time();
      if (clock.timeScale() > 0.0f && clock.timeScale() < 1.0f) clock.setTimeScale(1.0f);
    }
  }
  if (despeje && Ball) {
    Ball->owner = &gameObject();
    if (Rigidbody* body = ballBody()) {
      body->setKinematic(true);
      body->setVelocity(vec3(0.0f));
    }
    if (Animation* a = anim()) a->pose();
    const vec3 hand = hand_bone ? hand_bone->transform().position() : transform().position();
    const vec3 along = hand_bone ? hand_bone->transform().forward() : transform().forward();
    Ball->transform().setPosition(hand + along * kDiveHoldOffset);
  }
  if (inAir) return;
  if (despeje) {
    startThrow(1.0f, 2.0f);
  } else {
    play("rest");
    state = State::STOLE_BALL;
  }
  if (capsuleCollider) capsuleCollider->setDirection(1);
  despeje = false;
  diveSaved_ = false;
}

}  // namespace pa
