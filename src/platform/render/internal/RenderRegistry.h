#pragma once
// What the renderer draws, kept up to date as components go live and quiet instead of being
// searched for every frame: each drawable component joins its scene's registry in onEnable()
// and leaves it in onDisable(). A registry made after a scene load first takes in the live
// drawables that survived the load. Lists keep the order components joined in.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"

namespace pa {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

template <class T>
class LiveList {
 public:
  void add(T* t) {
    if (index_.count(t)) return;
    index_[t] = items_.size();
    items_.push_back(t);
  }
  // Keeps the others' order: removals are rare next to the frames that read the list.
  void remove(T* t) {
    auto it = index_.find(t);
    if (it == index_.end()) return;
    const std::size_t i = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < items_.size(); ++k) index_[items_[k]] = k;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::unordered_map<T*, std::size_t> index_;
};

class RenderRegistry : public SceneSystem {
 public:
  explicit RenderRegistry(Scene& scene);

  LiveList<MeshRenderer> meshes;
  LiveList<SpriteRenderer> sprites;
  LiveList<BlobShadow> shadows;
  LiveList<ParticleSystem> particles;
  LiveList<Camera> cameras;
  LiveList<Light> lights;
};

inline RenderRegistry& renderRegistry(Scene& scene) {
  return scene.system<RenderRegistry>();
}

}  // namespace pa
