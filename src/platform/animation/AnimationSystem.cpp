#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"

namespace pa {

AnimationSystem::~AnimationSystem() {
  for (Animation* a : animations_) a->listed_ = false;
}

void AnimationSystem::add(Animation* animation) {
  animation->listed_ = true;
  if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end()) {
    animations_.push_back(animation);
  }
}

void AnimationSystem::remove(Animation* animation) {
  animation->listed_ = false;
  std::erase(animations_, animation);
}

void AnimationSystem::update(float dt) {
  const bool allBones = scene_.engine().picturesDrawn();
  // An event receiver may enable, disable or destroy figures: step the list as it was, each
  // figure only while it is still on the list.
  stepping_ = animations_;
  const std::size_t n = stepping_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Animation* a = stepping_[i];
    if (std::find(animations_.begin(), animations_.end(), a) != animations_.end() && a->isActiveAndEnabled()) {
      a->step(dt, allBones);
    }
  }
}

void AnimationSystem::onObjectDestroyed(GameObject& obj) {
  for (Animation* a : animations_) a->forgetBone(obj);
}

}  // namespace pa
