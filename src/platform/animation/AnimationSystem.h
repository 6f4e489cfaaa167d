#pragma once
// Steps every enabled Animation of the scene once per frame, after the components' update,
// in the order the figures were first enabled. Disabled figures stay on the list until they
// are destroyed, so they still hear of destroyed bones. Dropped with the scene like every
// scene system.
#include <vector>

#include "platform/core/Scene.h"

namespace pa {

class Animation;
class Engine;

class AnimationSystem : public SceneSystem {
 public:
  // Figures pose all their bones every frame while the engine draws pictures
  // (Engine::picturesDrawn). A run that draws none steps clip times and clip events, and poses
  // the bones the game reads (Animation::keepPosed) when it reads them (Animation::pose), so the
  // game plays exactly as it does on screen.
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;
  void add(Animation* animation);
  void remove(Animation* animation);
  void update(float dt) override;
  void onObjectDestroyed(GameObject& obj) override;
  std::size_t size() const { return animations_.size(); }

 private:
  Scene& scene_;
  std::vector<Animation*> animations_;
  std::vector<Animation*> stepping_;  // scratch: the list as the frame began
};

}  // namespace pa
