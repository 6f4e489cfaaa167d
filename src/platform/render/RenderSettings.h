#pragma once
// Per-scene lighting settings: ambient light added to every lit surface. Reset with the scene.
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace pa {

class RenderSettings : public SceneSystem {
 public:
  explicit RenderSettings(Scene&) {}
  vec4 ambientLight{0.42f, 0.44f, 0.48f, 1.0f};
};

}  // namespace pa
