#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/internal/DrawList.h"

namespace pa {

namespace {
// Round scenery is seen from afar: posts and poles get a middling level, wide discs (the
// centre circle) a fine one so their rims stay round.
constexpr int kRoundSegments = 16;
constexpr int kWideRoundSegments = 64;
constexpr float kWide = 2.0f;  // scale from which a round shape counts as wide
float maxAxisScale(const glm::mat4& m) {
  return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

}  // namespace

std::vector<GameObject*> combineStatic(Scene& scene, const std::vector<MeshRenderer*>& renderers,
                                       const std::string& name) {
  std::map<int, MeshData> shapes;
  std::map<Material*, std::vector<MeshRenderer*>> byMaterial;
  std::vector<Material*> order;
  for (MeshRenderer* r : renderers) {
    if (!r || !r->material || isBlendedShader(r->material->shader)) continue;
    if (r->primitive == PrimitiveType::None && (!r->mesh || r->mesh->indices.empty())) continue;
    auto& list = byMaterial[r->material.get()];
    if (list.empty()) order.push_back(r->material.get());
    list.push_back(r);
  }
  // The widest pieces go last: drawn after what lies on them (lines on the grass), their
  // hidden pixels fail the depth test before any shading.
  auto reach = [&](Material* key) {
    float r = 0.0f;
    for (MeshRenderer* m : byMaterial[key]) r = std::max(r, maxAxisScale(m->transform().localToWorldMatrix()));
    return r;
  };
  std::stable_sort(order.begin(), order.end(), [&](Material* a, Material* b) { return reach(a) < reach(b); });
  std::vector<GameObject*> made;
  for (Material* key : order) {
    const auto& list = byMaterial[key];
    auto merged = std::make_shared<MeshData>();
    for (MeshRenderer* r : list) {
      const MeshData* src = r->mesh.get();
      const glm::mat4 m = r->transform().localToWorldMatrix();
      if (r->primitive != PrimitiveType::None) {
        const bool wide = glm::length(vec3(m[0])) > kWide || glm::length(vec3(m[2])) > kWide;
        const int segments = wide ? kWideRoundSegments : kRoundSegments;
        const int key = static_cast<int>(r->primitive) * 1000 + segments;
        auto it = shapes.find(key);
        if (it == shapes.end()) it = shapes.emplace(key, makePrimitiveMesh(r->primitive, segments)).first;
        src = &it->second;
      }
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
      const auto base = static_cast<std::uint32_t>(merged->positions.size());
      for (std::size_t i = 0; i < src->positions.size(); ++i) {
        merged->positions.push_back(vec3(m * glm::vec4(src->positions[i], 1.0f)));
        const vec3 nn = i < src->normals.size() ? n * src->normals[i] : kUp;
        merged->normals.push_back(safeNormalize(nn, kUp));
        merged->uvs.push_back(i < src->uvs.size() ? src->uvs[i] : vec2(0.0f));
      }
      // A mirroring transform turns the faces inside out; the winding follows the normals.
      for (std::uint32_t idx : src->indices) merged->indices.push_back(base + idx);
      r->setEnabled(false);
    }
    orientWinding(*merged);
    GameObject& o = scene.createObject(name);
    auto& mr = o.addComponent<MeshRenderer>();
    mr.primitive = PrimitiveType::None;
    mr.mesh = merged;
    mr.material = list.front()->material;
    made.push_back(&o);
  }
  return made;
}

}  // namespace pa
