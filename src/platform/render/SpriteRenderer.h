#pragma once
// Draws a sprite as a camera-independent quad in the object's xy plane (facing -z), 100 sprite
// pixels to a unit, blended with the transparent objects.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace pa {

class SpriteRenderer : public Component {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  std::shared_ptr<Sprite> sprite;
  vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;

  // Size in local units of the drawn quad (zero without a sprite).
  vec2 size() const;
  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace pa
