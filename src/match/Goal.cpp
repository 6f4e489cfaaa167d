/*
 * Turns a ball entering the goal's trigger into a score and starts the goal sequence. The tag of
 * the keeper assigned to this goal decides who scored: the opponent's keeper means a home goal.
 * The score goes through ingame and the sequence through coreGame, so both must be set.
 */
#include "match/Goal.h"

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "players/Player.h"

namespace pa {

void Goal::start() {
  audioSource = getComponent<AudioSource>();
  if (goalKeeper) {
    if (auto* gk = goalKeeper->getComponent<GoalKeeper>()) gk->goal = this;
  }
  Ball = scene().findObjectOfType<pa::Ball>();
  if (gol1) gol1->setActive(false);
  if (gol2) gol2->setActive(false);
}

void Goal::onTriggerEnter(Collider& other) {
  GameObject& obj = other.gameObject();
  if (!obj.compareTag("Ball") || !Ball || !ingame || !coreGame) return;
  const auto* body = obj.getComponent<Rigidbody>();
  const vec3 velocity = body ? body->velocity() : vec3(0.0f);
  // Into the net means against the goal's forward axis.
  const float inward = transform().inverseTransformDirection(velocity).z;
  const bool carried = Ball->owner && Ball->owner->getComponent<Player>();
  if (!(inward < -0.5f || carried)) return;
  Ball->owner = nullptr;

  // A ball that goes in while the state is GOAL adds nothing to the score.
  const bool counts = ingame->state != CoreGame::InGameState::GOAL;
  auto celebrate = [&](GameObject* banner) {
    if (audioSource) {
      audioSource->play();
      if (goal_tlum) audioSource->playOneShot(goal_tlum, 0.7f);
    }
    if (banner) banner->setActive(true);
  };
  if (goalKeeper && counts && goalKeeper->compareTag("GoalKeeper_Opponent")) {
    ingame->score_local += 1;
    ingame->scoredbylocal = true;
    ingame->scoredbyvisiting = false;
    celebrate(gol2);
    engine().events().emit(
        "goal", {{"side", "home"},
                 {"score", std::to_string(ingame->score_local) + "-" + std::to_string(ingame->score_visiting)}});
  } else if (goalKeeper && counts && goalKeeper->compareTag("GoalKeeper")) {
    ingame->score_visiting += 1;
    ingame->scoredbyvisiting = true;
    ingame->scoredbylocal = false;
    celebrate(gol1);
    engine().events().emit(
        "goal", {{"side", "visiting"},
                 {"score", std::to_string(ingame->score_local) + "-" + std::to_string(ingame->score_visiting)}});
  }
  // Drops any delay still running, so the controller takes up PRE_GOAL at its next step.
  coreGame->timeToChangeState = 0.0f;
  coreGame->state = CoreGame::InGameState::PRE_GOAL;
}

}  // namespace pa
