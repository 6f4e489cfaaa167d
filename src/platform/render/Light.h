#pragma once
// The scene's directional light (the first active one counts): it shines along its object's
// forward axis. Ambient light is a scene-wide setting in RenderSettings.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class Light : public Component {
 public:
  vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;

  static Light* main(const Scene& scene);
  vec3 direction() const;  // the way the light travels, world space
  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace pa
