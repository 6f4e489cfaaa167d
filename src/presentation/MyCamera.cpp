#include "presentation/MyCamera.h"

#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/CoreGame.h"
#include "platform/core/Engine.h"

namespace pa {

void MyCamera::start() {
  coreGame = getComponent<CoreGame>();
}

void MyCamera::lateUpdate() {
  if (!coreGame) return;
  const auto state = coreGame->state;
  if (state != CoreGame::InGameState::PLAYING && state != CoreGame::InGameState::PREPARE_TO_KICK_OFF) return;
  // Without a ball there is nothing to follow, in open play as well.
  if (!Ball) return;
  Transform& t = transform();
  vec3 p = t.position();
  p.x = std::min(p.x, maxX);
  p.z = std::clamp(p.z, -maxZ, maxZ);
  t.setPosition(p);
  hasOwner = Ball->owner != nullptr;
  target = hasOwner ? Ball->owner : &Ball->gameObject();
  if (target != reported_) {
    reported_ = target;
    if (engine().events().active()) engine().events().emit("camera_target", {{"object", target->name()}});
  }
  oldPos = p;
  const vec3 goal = target->transform().position();
  const vec3 next = oldPos + (goal + targetOffsetPos - oldPos) * kFollow;
  vec3 aim = oldTarget + (goal - oldTarget) * (hasOwner ? kAimHeld : kAimLoose);
  if (maxYaw > 0.0f) {
    // The aim may lead or trail the camera along the pitch by no more than the yaw allows;
    // across, the camera always stands well short of what it looks at.
    const float across = std::max(aim.x - next.x, kMinAcross);
    const float along = across * std::tan(glm::radians(maxYaw));
    aim.z = std::clamp(aim.z, next.z - along, next.z + along);
  }
  t.setPosition(next);
  t.lookAt(aim);
  oldTarget = aim;
}

}  // namespace pa
