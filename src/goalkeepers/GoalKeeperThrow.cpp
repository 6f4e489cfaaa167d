// The keeper's throw by hand: holding the ball up, the release toward the chosen team-mate,
// and the choice of that team-mate.
#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"

namespace pa {

namespace {
// A keeper with nobody to throw to and no centre spot throws this far straight ahead.
constexpr float kBlindThrowDistance = 10.0f;
// A throw is at least this strong (the force is the vector to the receiver): the keeper's clear
// space keeps team-mates about 4 units off while it holds the ball, and a throw to one so near
// left the ball dawdling in front of the goal, where the keeper's own clearing dive could knock
// it in. At 10 the ball leaves at about 17 units a second and a near receiver still meets it.
constexpr float kShortestThrow = 10.0f;
}  // namespace

void GoalKeeper::startThrow(float minWait, float maxWait) {
  timeToSacar = random().range(minWait, maxWait);
  play("gk_throw_up");
  state = State::PASS_HAND;
}

void GoalKeeper::stepPassHand() {
  faceCentre();
  if (smoke) smoke->stop();
  Rigidbody* body = ballBody();
  // The ball is this keeper's until it leaves the hand; after that whoever catches it keeps it.
  const bool held = body && body->isKinematic();
  if (held && Ball) Ball->owner = &gameObject();
  const Animation* a = anim();
  const float t = a ? a->normalizedTime("gk_throw_up") : 0.0f;
  if (t < kReleaseTime && held) ballAtHand();
  if (t > kReleaseTime && held) {
    const vec3 r = SetPlayerToPassWithHand();
    vec3 d = r - Ball->transform().position();
    if (glm::length(d) < kShortestThrow) d = safeNormalize(d, transform().forward()) * kShortestThrow;
    body->setKinematic(false);
    body->setVelocity(vec3(0.0f));
    body->addForce(d * kThrowForce, ForceMode::Force);
    throwClearFor_ = kThrowClearSeconds;
    if (engine().events().active()) {
      engine().events().emit(
          "throw", {{"keeper", gameObject().name()},
                    throwReceiver_ ? JsonField("receiver", throwReceiver_->name()) : JsonField("receiver", nullptr)});
    }
  }
  if (!playing("gk_throw_up")) {
    if (ownsBall()) Ball->owner = nullptr;
    state = State::GO_ORIGIN_GOALKEEPER;
  }
}

vec3 GoalKeeper::SetPlayerToPassWithHand() {
  const std::vector<GameObject*>& side = gameObject().compareTag("GoalKeeper") ? players : oponents;
  throwReceiver_ = SearchPlayerNearBall(side);
  if (!throwReceiver_) {
    // Nobody in front to throw to: the ball goes toward the middle of the pitch.
    if (centro_campo) return centro_campo->transform().position();
    return transform().position() + transform().forward() * kBlindThrowDistance;
  }
  if (Player* p = throwReceiver_->getComponent<Player>()) p->SetState(Player::State::WAITING_FOR_PASS);
  return throwReceiver_->transform().position();
}

GameObject* GoalKeeper::SearchPlayerNearBall(const std::vector<GameObject*>& side) {
  if (!Ball) return nullptr;
  float best = 1000.0f;
  GameObject* result = nullptr;
  for (GameObject* member : side) {
    if (!member || member->isDestroyed()) continue;
    if (const Player* p = member->getComponent<Player>(); p && p->temporallyUnselectable) continue;
    const vec3 at = member->transform().position();
    const float d = glm::length(Ball->transform().inverseTransformPoint(at));
    if (d < best && transform().inverseTransformPoint(at).z > kReceiverAhead) {
      result = member;
      best = d;
    }
  }
  return result;
}

}  // namespace pa
