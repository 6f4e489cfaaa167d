#pragma once
// A soft round shadow lying flat on the ground under its object, drawn as a textured quad
// with the transparent objects. Cheaper than shadow maps and enough for a ball and players.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace pa {

class BlobShadow : public Component {
 public:
  float size = 1.0f;  // diameter in world units
  float opacity = 0.5f;
  float groundHeight = 0.02f;        // world y of the quad, just above the pitch
  std::shared_ptr<Texture> texture;  // null: the built-in soft disc
  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

// A white picture whose alpha falls from the centre to the rim: the default blob.
std::shared_ptr<Texture> makeBlobTexture(int size = 64);

}  // namespace pa
