#pragma once
// Steps every enabled Animation of the scene once per frame, after the components' update,
// in the order the figures were first enabled. Disabled figures stay on the list until they
// are destroyed, so they still hear of destroyed bones. Dropped with the scene like every
// scene system.
#include <vector>

#include "platform/core/Scene.h"

namespace pa {

class Animation;

class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene&) {}
  void add(Animation* animation);
  void remove(Animation* animation);
  void update(float dt) override;
  void onObjectDestroyed(GameObject& obj) override;
  std::size_t size() const { return animations_.size(); }

 private:
  std::vector<Animation*> animations_;
};

}  // namespace pa
