/*
 * Area measures its keeper's distance in every update, while the other two act only when a
 * collider enters. Area finds the match itself in start; przesuwacz and kikof need their pointers
 * set from outside and do nothing while one is null.
 */
#include "match/PitchMarkers.h"

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace pa {

void Area::start() {
  coreGame = scene().findObjectOfType<CoreGame>();
}

void Area::update() {
  if (!goalkeeper || !coreGame) return;
  const float d = glm::length(goalkeeper->transform().position() - transform().position());
  // Height counts in the distance too; 3 along x and 4.5 along z is about 5.4, enough to send the
  // keeper back.
  if (d > 5.0f && !coreGame->CheckIfGKisFlying(goalkeeper) && !goalkeeper->holdsBall())
    goalkeeper->state = GoalKeeper::State::GO_ORIGIN_GOALKEEPER;
}

void przesuwacz::onTriggerEnter(Collider& other) {
  const GameObject& obj = other.gameObject();
  if (coreGame && (obj.compareTag("PlayerTeam1") || obj.compareTag("OponentTeam"))) {
    coreGame->state = CoreGame::InGameState::PREPARE_TO_KICK_OFF;
  }
}

void kikof::onTriggerEnter(Collider&) {
  if (Ball && center) Ball->transform().setPosition(center->transform().position() + vec3(0.0f, 0.0f, -10.0f));
}

}  // namespace pa
