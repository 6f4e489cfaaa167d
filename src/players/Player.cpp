#include "players/Player.h"

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleSystem.h"

namespace pa {

GameObject* Player::SearchHierarchyForBone(GameObject* current, std::string_view name) {
  if (!current) return nullptr;
  if (current->name() == name) return current;
  for (GameObject* child : current->children()) {
    if (GameObject* found = SearchHierarchyForBone(child, name)) return found;
  }
  return nullptr;
}

void Player::awake() {
  coreGame = scene().findObjectOfType<CoreGame>();
  Ball = scene().findObjectOfType<pa::Ball>();
  if (auto* anim = getComponent<Animation>()) anim->stop();
  temporallyUnselectable = false;
  smoke = gameObject().getComponentInChildren<ParticleSystem>();
  if (smoke) smoke->stop();
  if (auto* capsule = getComponent<CapsuleCollider>()) originalCapsuleHeight = capsule->height();
}

void Player::start() {
  for (GameObject* fx : {turbo1, turbo2, mgla1, mgla2}) {
    if (fx) fx->setActive(false);
  }
  if (GameObject* keeper = scene().findWithTag("GoalKeeper_Opponent")) goalKeeperOponent = keeper->getComponent<GoalKeeper>();
  if (coreGame) {
    switch (coreGame->difficulty) {
      case CoreGame::LevelOfDifficulty::EASY:
        speedOfOponentAttack = 3.0f;
        speedOfOponent = 3.0f;
        break;
      case CoreGame::LevelOfDifficulty::MEDIUM:
        speedOfOponentAttack = 6.0f;
        speedOfOponent = 5.5f;
        break;
      case CoreGame::LevelOfDifficulty::HARD:
        speedOfOponentAttack = 7.0f;
        speedOfOponent = 6.5f;
        break;
    }
  }
  randomDistanceToShoot = random().range(7.0f, 10.0f);
  altura = transform().position().y;
  hand_bone = SearchHierarchyForBone(&gameObject(), "Bip001 R Hand");
  headTransform = SearchHierarchyForBone(&gameObject(), "Bip001 Head");
  capsuleCollider = getComponent<CapsuleCollider>();
  if (capsuleCollider) radiusCapsule = capsuleCollider->radius();
  players = scene().findGameObjectsWithTag("PlayerTeam1");
  oponents = scene().findGameObjectsWithTag("OponentTeam");
  resetPosition = transform().position();
  if (gameObject().compareTag("PlayerTeam1") || gameObject().compareTag("OponentTeam")) {
    initialPosition = originalPosition = resetPosition;
  }
  if (auto* anim = getComponent<Animation>()) {
    const std::pair<const char*, float> speeds[] = {
        {"retroceder_bucle", 1.5f}, {"start-run", 1.0f}, {"arranque_balon", 1.0f}, {"running", 1.2f},
        {"rest", 1.0f},             {"change-direction", 1.3f}, {"tackle", 2.0f},     {"shoot", 1.5f},
        {"shoot2", 3.0f},           {"pass", 2.0f},
    };
    for (const auto& [clip, speed] : speeds) anim->setSpeed(clip, speed);
    anim->play("rest");
  }
  const quat head = headTransform ? headTransform->transform().rotation() : quat(1, 0, 0, 0);
  initialRotation = transform().rotation() * head;
}

}  // namespace pa
