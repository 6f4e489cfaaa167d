#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"

namespace pa {

void AnimationSystem::add(Animation* animation) {
  if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end()) {
    animations_.push_back(animation);
  }
}

void AnimationSystem::remove(Animation* animation) { std::erase(animations_, animation); }

void AnimationSystem::update(float dt) {
  // An event receiver may enable or disable figures: step a copy of the list.
  const std::vector<Animation*> current = animations_;
  for (Animation* a : current) {
    if (std::find(animations_.begin(), animations_.end(), a) != animations_.end() && a->isActiveAndEnabled()) {
      a->step(dt);
    }
  }
}

void AnimationSystem::onObjectDestroyed(GameObject& obj) {
  for (Animation* a : animations_) a->forgetBone(obj);
}

}  // namespace pa
