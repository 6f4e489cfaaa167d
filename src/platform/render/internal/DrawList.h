#pragma once
// What one camera sees this frame, gathered from the scene without touching the GPU: opaque
// items front to back (cheap depth rejection) and blended items back to front.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pa {

enum class DrawKind : std::int32_t { Mesh, Sprite, Shadow, Particles };
enum class ShaderKind : std::int32_t { Lit, Unlit };

// "Unlit..." draws flat colour; anything else is lit. Unknown names fall back to lit.
ShaderKind shaderKindOf(const std::string& shader);
// Blended: "Transparent/...", ".../Transparent", particle shaders.
bool isBlendedShader(const std::string& shader);

struct DrawItem {
  DrawKind kind = DrawKind::Mesh;
  const GameObject* object = nullptr;
  glm::mat4 model{1.0f};
  const MeshRenderer* renderer = nullptr;
  const SpriteRenderer* sprite = nullptr;
  const BlobShadow* shadow = nullptr;
  const ParticleSystem* particles = nullptr;
  ShaderKind shader = ShaderKind::Lit;
  float depth = 0.0f;   // view-space distance of the item's centre
  float radius = 0.0f;  // world radius of the bounding sphere (meshes, sprites, shadows)
};

struct DrawList {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  vec3 cameraPosition{0.0f};
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  bool covered = false;  // an opaque quad fills the view (it stays in `opaque`)
  void clear() {
    covered = false;
    opaque.clear();
    transparent.clear();
  }
};

void buildDrawList(Scene& scene, const Camera& camera, float aspect, DrawList& out);

// An opaque quad that fills the whole view (a video surface before the camera) hides what lies
// wholly behind it: items whose bounding sphere lies deeper than the quad, or meshes whose box
// has no part in the view before it, leave the list (buildDrawList does this last).
void dropHiddenBehindCover(DrawList& list);

}  // namespace pa
