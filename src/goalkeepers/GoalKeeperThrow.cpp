// The keeper's throw by hand: holding the ball up, the release toward the chosen team-mate,
// and the choice of that team-mate.
#include "goalkeepers/GoalKeeper.h"

#include <algorithm>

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
// A thrown ball flies at body height for about the first half of its way, and a body it meets
// there sends it back toward the keeper's own net: a team-mate is thrown to only if no other
// field player stands this near the ball's line to it (a figure's radius, the ball's, a margin).
constexpr float kThrowLaneClear = 1.0f;

// The distance along the ground from `p` to the segment from `a` to `b`.
float flatDistanceToSegment(const vec3& p, const vec3& a, const vec3& b) {
  const vec2 ab{b.x - a.x, b.z - a.z};
  const vec2 ap{p.x - a.x, p.z - a.z};
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}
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
  const vec3 from = Ball->transform().position();
  // Whether some other field player, of either side, stands in the way of a throw to `member`.
  auto blocked = [&](const GameObject* member) {
    for (const std::vector<GameObject*>* list : {&players, &oponents}) {
      for (const GameObject* o : *list) {
        if (!o || o == member || o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (flatDistanceToSegment(o->transform().position(), from, member->transform().position()) < kThrowLaneClear)
          return true;
      }
    }
    return false;
  };
  // The nearest to the ball of those in front with a clear way to them; with none, the nearest
  // of all in front.
  GameObject* nearest = nullptr;
  GameObject* nearestClear = nullptr;
  float best = 1000.0f;
  float bestClear = 1000.0f;
  for (GameObject* member : side) {
    if (!member || member->isDestroyed()) continue;
    if (const Player* p = member->getComponent<Player>(); p && p->temporallyUnselectable) continue;
    const vec3 at = member->transform().position();
    if (!(transform().inverseTransformPoint(at).z > kReceiverAhead)) continue;
    const float d = glm::length(Ball->transform().inverseTransformPoint(at));
    if (d < best) {
      nearest = member;
      best = d;
    }
    if (d < bestClear && !blocked(member)) {
      nearestClear = member;
      bestClear = d;
    }
  }
  return nearestClear ? nearestClear : nearest;
}

}  // namespace pa
