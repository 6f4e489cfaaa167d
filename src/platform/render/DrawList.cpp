#include "platform/render/DrawList.h"

#include <algorithm>
#include <array>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"

namespace pa {

namespace {

// Radius of the sphere around the unit primitive, before scale.
float primitiveRadius(const MeshRenderer& r) {
  switch (r.primitive) {
    case PrimitiveType::Box: return 0.87f;
    case PrimitiveType::Sphere: return 0.5f;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder: return 1.12f;
    case PrimitiveType::Plane: return 7.08f;
    case PrimitiveType::Quad: return 0.71f;
    case PrimitiveType::None: break;
  }
  return r.mesh ? r.mesh->radius() : 0.0f;
}

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(vec3(p));
  }
  bool sphereVisible(const vec3& c, float r) const {
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& p) { return glm::dot(vec3(p), c) + p.w >= -r; });
  }
};

float maxScale(const glm::mat4& m) {
  return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

}  // namespace

float MeshData::radius() const {
  if (radiusVersion_ != version) {
    float m = 0.0f;
    for (const vec3& p : positions) m = std::max(m, glm::dot(p, p));
    radius_ = std::sqrt(m);
    radiusVersion_ = version;
  }
  return radius_;
}

ShaderKind shaderKindOf(const std::string& shader) {
  return shader.rfind("Unlit", 0) == 0 || shader.find("/Unlit") != std::string::npos ? ShaderKind::Unlit : ShaderKind::Lit;
}

bool isBlendedShader(const std::string& shader) {
  return shader.rfind("Transparent/", 0) == 0 || shader.find("/Transparent") != std::string::npos ||
         shader.rfind("Particles/", 0) == 0;
}

void buildDrawList(Scene& scene, const Camera& camera, float aspect, DrawList& out) {
  out.clear();
  out.view = camera.viewMatrix();
  out.projection = camera.projectionMatrix(aspect);
  out.cameraPosition = camera.transform().position();
  const Frustum frustum(out.projection * out.view);
  const glm::mat4& view = out.view;
  const RenderRegistry& registry = renderRegistry(scene);
  auto depthOf = [&](const vec3& p) { return (view * glm::vec4(p, 1.0f)).z; };

  for (MeshRenderer* r : registry.meshes.items()) {
    if (!r->enabled() || !r->material) continue;
    if (r->primitive == PrimitiveType::None && (!r->mesh || r->mesh->indices.empty())) continue;
    DrawItem item;
    item.kind = DrawKind::Mesh;
    item.object = &r->gameObject();
    item.renderer = r;
    item.model = r->transform().localToWorldMatrix();
    const vec3 centre = vec3(item.model[3]);
    item.radius = primitiveRadius(*r) * maxScale(item.model);
    if (!frustum.sphereVisible(centre, item.radius)) continue;
    item.shader = shaderKindOf(r->material->shader);
    item.depth = depthOf(centre);
    (isBlendedShader(r->material->shader) ? out.transparent : out.opaque).push_back(item);
  }
  for (SpriteRenderer* s : registry.sprites.items()) {
    if (!s->enabled() || !s->sprite || !s->sprite->texture) continue;
    DrawItem item;
    item.kind = DrawKind::Sprite;
    item.object = &s->gameObject();
    item.sprite = s;
    item.shader = ShaderKind::Unlit;
    item.model = s->transform().localToWorldMatrix();
    const vec2 size = s->size();
    item.radius = glm::length(size) * maxScale(item.model);
    if (!frustum.sphereVisible(vec3(item.model[3]), item.radius)) continue;
    item.depth = depthOf(vec3(item.model[3]));
    out.transparent.push_back(item);
  }
  for (BlobShadow* b : registry.shadows.items()) {
    if (!b->enabled() || b->opacity <= 0.0f) continue;
    DrawItem item;
    item.kind = DrawKind::Shadow;
    item.object = &b->gameObject();
    item.shadow = b;
    item.shader = ShaderKind::Unlit;
    const vec3 p = b->transform().position();
    const vec3 ground{p.x, b->groundHeight, p.z};
    // A flat quad on xz: the unit quad (facing -z) turned to face up, scaled to the size.
    item.model = glm::mat4(1.0f);
    item.model[0] = glm::vec4(b->size, 0, 0, 0);
    item.model[1] = glm::vec4(0, 0, b->size, 0);
    item.model[2] = glm::vec4(0, -1, 0, 0);
    item.model[3] = glm::vec4(ground, 1.0f);
    item.radius = b->size;
    if (!frustum.sphereVisible(ground, b->size)) continue;
    item.depth = depthOf(ground);
    out.transparent.push_back(item);
  }
  for (ParticleSystem* ps : registry.particles.items()) {
    if (!ps->enabled() || ps->particles().empty()) continue;
    DrawItem item;
    item.kind = DrawKind::Particles;
    item.object = &ps->gameObject();
    item.particles = ps;
    item.shader = ShaderKind::Unlit;
    item.depth = depthOf(ps->transform().position());
    out.transparent.push_back(item);
  }
  std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  dropHiddenBehindCover(out);
}

namespace {

// Whether the opaque quad of `item` covers the whole view, and how deep its farthest corner
// lies (view space).
bool coversView(const DrawItem& item, const glm::mat4& viewProj, const glm::mat4& view, float& farthest) {
  if (item.kind != DrawKind::Mesh || item.renderer->primitive != PrimitiveType::Quad) return false;
  std::array<vec2, 4> ndc;
  const std::array<vec2, 4> corners{vec2(-0.5f, -0.5f), vec2(0.5f, -0.5f), vec2(0.5f, 0.5f), vec2(-0.5f, 0.5f)};
  farthest = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec4 world = item.model * glm::vec4(corners[i], 0.0f, 1.0f);
    const glm::vec4 clip = viewProj * world;
    if (clip.w <= 1e-4f) return false;  // a corner behind the camera: not a simple cover
    ndc[i] = vec2(clip) / clip.w;
    farthest = std::max(farthest, (view * world).z);
  }
  // Every corner of the view on the inner side of each edge of the (convex) quad, whichever way
  // round its corners run.
  float turn = 0.0f;
  for (const vec2 v : {vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, 1)}) {
    for (std::size_t i = 0; i < ndc.size(); ++i) {
      const vec2 a = ndc[i], b = ndc[(i + 1) % ndc.size()];
      const float side = (b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x);
      if (side == 0.0f || (turn != 0.0f && (side > 0.0f) != (turn > 0.0f))) return false;
      turn = side;
    }
  }
  return true;
}

}  // namespace

void dropHiddenBehindCover(DrawList& list) {
  const glm::mat4 viewProj = list.projection * list.view;
  float coverDepth = 0.0f;
  const DrawItem* cover = nullptr;
  for (const DrawItem& it : list.opaque) {
    if (coversView(it, viewProj, list.view, coverDepth)) {
      cover = &it;
      break;
    }
  }
  if (!cover) return;
  const GameObject* coverObject = cover->object;
  // Behind: the whole bounding sphere deeper than the cover's farthest corner. Particles have
  // no bound here and stay.
  auto hidden = [&](const DrawItem& it) {
    return it.object != coverObject && it.kind != DrawKind::Particles && it.depth - it.radius > coverDepth;
  };
  std::erase_if(list.opaque, hidden);
  std::erase_if(list.transparent, hidden);
}

}  // namespace pa
