#include "goalkeepers/GoalKeeper.h"

#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleSystem.h"
#include "players/Player.h"

namespace pa {

void GoalKeeper::start() {
  initial_Position = transform().position();
  altura = initial_Position.y;
  hand_bone = Player::SearchHierarchyForBone(&gameObject(), "Bip001 R Hand");
  headTransform = Player::SearchHierarchyForBone(&gameObject(), "Bip001 Head");
  capsuleCollider = getComponent<CapsuleCollider>();
  if (capsuleCollider) radiusCapsule = capsuleCollider->radius();
  smoke = gameObject().getComponentInChildren<ParticleSystem>();
  players = scene().findGameObjectsWithTag("PlayerTeam1");
  oponents = scene().findGameObjectsWithTag("OponentTeam");
  const quat head = headTransform ? headTransform->transform().rotation() : quat(1, 0, 0, 0);
  initialRotation = transform().rotation() * head;
}

}  // namespace pa
