#include "goalkeepers/GoalKeeperJumper.h"

#include <algorithm>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "match/Goal.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace pa {

namespace {
// Slower than this the ball has no direction to judge (a ball at rest in the volume).
constexpr float kNoSpeed = 1e-4f;
}  // namespace

void GoalKeeperJumper::start() {
  if (GameObject* parent = gameObject().parent()) goalKeeper = parent->getComponent<GoalKeeper>();
  coreGame = scene().findObjectOfType<CoreGame>();
}

float GoalKeeperJumper::reach() const {
  if (!coreGame || !goalKeeper) return 0.0f;
  const DifficultyTuning& level = coreGame->tuning();
  return goalKeeper->playsForComputer() ? level.computerKeeperReach : level.personKeeperReach;
}

void GoalKeeperJumper::onTriggerEnter(Collider& other) {
  GameObject& ballObj = other.gameObject();
  if (!ballObj.compareTag("Ball") || !goalKeeper) return;
  // One entry in five is let through untouched.
  if (random().range(0, 5) == 0) return;
  const Goal* goal = goalKeeper->goal;
  const auto* body = ballObj.getComponent<Rigidbody>();
  if (!goal || !body) return;
  const vec3 v = body->velocity();
  const float speed = glm::length(v);
  if (!(speed > kNoSpeed)) return;
  const vec3 dir = v / speed;
  if (angle(goal->transform().forward(), dir) < 90.0f) return;  // not heading for the goal
  Transform& keeper = goalKeeper->transform();
  const vec3 ballAt = body->position();
  if (keeper.inverseTransformPoint(ballAt).z < 0.0f) return;  // already behind the keeper
  if (goalKeeper->state == GoalKeeper::State::GO_ORIGIN_GOALKEEPER) return;

  // Where the ball's straight path passes one unit short of the keeper's distance.
  const float d = glm::length(keeper.position() - ballAt);
  const vec3 aim = keeper.inverseTransformPoint(ballAt + dir * (d - 1.0f));
  const float a = reach();
  goalKeeper->distanceToJump = std::clamp(2.0f * glm::length(aim), -a, a);

  const auto* ball = ballObj.getComponent<Ball>();
  const bool flying = coreGame ? coreGame->CheckIfGKisFlying(goalKeeper) : goalKeeper->diving();
  if (!(speed > kDiveSpeed) || flying || (ball && ball->owner)) return;
  if (aim.x >= -kCentreLine && aim.x <= kCentreLine) return;  // at the body: the catch's job
  const bool left = aim.x < -kCentreLine;
  const bool low = aim.y < kLowDive;
  using S = GoalKeeper::State;
  const char* clip =
      left ? (low ? "gk_clear_left_down" : "gk_clear_left_up") : (low ? "gk_clear_right_down" : "gk_clear_right_up");
  keeper.setRotation(goal->transform().rotation());
  if (auto* anim = goalKeeper->getComponent<Animation>()) anim->play(clip);
  goalKeeper->state = left ? (low ? S::JUMP_LEFT_RASO : S::JUMP_LEFT) : (low ? S::JUMP_RIGHT_RASO : S::JUMP_RIGHT);
  engine().events().emit("dive", {{"keeper", goalKeeper->gameObject().name()}, {"clip", clip}});
}

}  // namespace pa
