#include "platform/render/internal/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/internal/RenderRegistry.h"

namespace pa {

namespace {

// Radius of the sphere around the unit primitive, before scale.
float primitiveRadius(const MeshRenderer& r) {
  switch (r.primitive) {
    case PrimitiveType::Box:
      return 0.87f;
    case PrimitiveType::Sphere:
      return 0.5f;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      return 1.12f;
    case PrimitiveType::Plane:
      return 7.08f;
    case PrimitiveType::Quad:
      return 0.71f;
    case PrimitiveType::None:
      break;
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
    return std::all_of(planes.begin(), planes.end(),
                       [&](const glm::vec4& p) { return glm::dot(vec3(p), c) + p.w >= -r; });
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
  return shader.rfind("Unlit", 0) == 0 || shader.find("/Unlit") != std::string::npos ? ShaderKind::Unlit
                                                                                     : ShaderKind::Lit;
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
  std::stable_sort(out.opaque.begin(), out.opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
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

// Half extents of a renderer's shape around its origin, before the object's transform. A mesh
// gets the cube around its bounding sphere.
vec3 localBounds(const MeshRenderer& r) {
  switch (r.primitive) {
    case PrimitiveType::Box:
    case PrimitiveType::Sphere:
      return vec3(0.5f);
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      return {0.5f, 1.0f, 0.5f};
    case PrimitiveType::Plane:
      return {5.0f, 0.0f, 5.0f};
    case PrimitiveType::Quad:
      return {0.5f, 0.5f, 0.0f};
    case PrimitiveType::None:
      break;
  }
  return vec3(r.mesh ? r.mesh->radius() : 0.0f);
}

// The corners of a box of half extents `h` placed by `m`.
std::array<vec3, 8> boxCorners(const glm::mat4& m, const vec3& h) {
  std::array<vec3, 8> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    out[i] = vec3(m * glm::vec4(local, 1.0f));
  }
  return out;
}

// In view space, the part of the view from the near plane to `depth`: a frustum whose near
// corners come first (bottom-left, bottom-right, top-right, top-left), then the same four at
// `depth`.
std::array<vec3, 8> viewBefore(const glm::mat4& projection, float depth) {
  const glm::mat4 inv = glm::inverse(projection);
  auto unproject = [&](float x, float y, float z) {
    const glm::vec4 p = inv * glm::vec4(x, y, z, 1.0f);
    return vec3(p) / p.w;
  };
  std::array<vec3, 8> out;
  const std::array<vec2, 4> corners{vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, 1)};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const vec3 n = unproject(corners[i].x, corners[i].y, -1.0f);
    const vec3 f = unproject(corners[i].x, corners[i].y, 1.0f);
    const float t = std::abs(f.z - n.z) > 1e-6f ? std::max(0.0f, (depth - n.z) / (f.z - n.z)) : 0.0f;
    out[i] = n;
    out[i + 4] = n + (f - n) * t;
  }
  return out;
}

// Whether a frustum (as viewBefore gives it) and a box (as boxCorners gives it) share no point:
// separating axes among both shapes' face normals and the crossings of their edges.
bool apart(const std::array<vec3, 8>& frustum, const std::array<vec3, 8>& box) {
  const std::array<vec3, 3> boxEdges{box[1] - box[0], box[2] - box[0], box[4] - box[0]};
  std::array<vec3, 6> frustumEdges{frustum[1] - frustum[0], frustum[3] - frustum[0]};
  for (std::size_t i = 0; i < 4; ++i) frustumEdges[i + 2] = frustum[i + 4] - frustum[i];
  // The near and far faces, the four sides, the box's three faces, the edges' crossings.
  std::array<vec3, 1 + 4 + 3 + 6 * 3> axes;
  std::size_t n = 0;
  axes[n++] = vec3(0, 0, 1);
  for (std::size_t i = 0; i < 4; ++i)
    axes[n++] = glm::cross(frustum[(i + 1) % 4] - frustum[i], frustum[i + 4] - frustum[i]);
  for (std::size_t i = 0; i < 3; ++i) axes[n++] = glm::cross(boxEdges[(i + 1) % 3], boxEdges[(i + 2) % 3]);
  for (const vec3& a : frustumEdges) {
    for (const vec3& b : boxEdges) axes[n++] = glm::cross(a, b);
  }
  for (const vec3& axis : axes) {
    if (glm::dot(axis, axis) < 1e-12f) continue;  // parallel edges, or a flat box's missing face
    float fMin = INFINITY, fMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
    for (const vec3& p : frustum) {
      fMin = std::min(fMin, glm::dot(axis, p));
      fMax = std::max(fMax, glm::dot(axis, p));
    }
    for (const vec3& p : box) {
      bMin = std::min(bMin, glm::dot(axis, p));
      bMax = std::max(bMax, glm::dot(axis, p));
    }
    // A margin on the side of keeping the item: touching is not apart.
    const float margin = 1e-4f * std::max({std::abs(fMin), std::abs(fMax), std::abs(bMin), std::abs(bMax), 1.0f});
    if (fMax < bMin - margin || bMax < fMin - margin) return true;
  }
  return false;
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
  list.covered = true;
  const GameObject* coverObject = cover->object;
  const std::array<vec3, 8> before = viewBefore(list.projection, coverDepth);
  // Behind: the whole bounding sphere deeper than the cover's farthest corner, or a mesh's box
  // with no part in the view before that depth. Particles have no bound here and stay.
  auto hidden = [&](const DrawItem& it) {
    if (it.object == coverObject || it.kind == DrawKind::Particles) return false;
    if (it.depth - it.radius > coverDepth) return true;
    return it.kind == DrawKind::Mesh && apart(before, boxCorners(list.view * it.model, localBounds(*it.renderer)));
  };
  std::erase_if(list.opaque, hidden);
  std::erase_if(list.transparent, hidden);
}

}  // namespace pa
