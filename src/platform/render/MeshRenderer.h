#pragma once
// Draws a mesh with a material at the object's transform.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace pa {

enum class PrimitiveType : std::int32_t { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Mesh data for shapes that are not primitives (loaded from data under assets/).
struct MeshData {
  std::vector<vec3> positions;
  std::vector<vec3> normals;
  std::vector<vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::uint64_t version = 0;  // bump after editing the data so the GPU copy follows

  // Distance of the farthest vertex from the origin, measured again when `version` changes.
  float radius() const;

 private:
  mutable float radius_ = 0.0f;
  mutable std::uint64_t radiusVersion_ = ~std::uint64_t{0};
};

class MeshRenderer : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::Box;
  std::shared_ptr<MeshData> mesh;  // used when primitive is None
  // Unit primitives (box 1x1x1, sphere diameter 1, capsule 1 wide and 2 tall along y,
  // cylinder 1 wide and 2 tall, plane 10x10 on xz, quad 1x1 facing -z) scaled by the transform.
  std::shared_ptr<Material> material = std::make_shared<Material>();
  bool castShadows = false;
  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace pa
