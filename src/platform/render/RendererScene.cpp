// A camera's draws: opaque meshes grouped into instanced draws, then blended meshes, sprites,
// shadows and particles; the quads of the batch are shared with the canvas and the GUI.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/internal/RendererGl.h"

namespace pa {

using namespace rendergl;

// Texture coordinates of a sprite's rectangle (top-down rows): u0, v0 (top), u1, v1 (bottom).
vec4 rendergl::spriteUv(const Sprite& s) {
  const Texture& t = *s.texture;
  const vec4& r = s.rect;
  if (r.z <= 0.0f || r.w <= 0.0f || t.width <= 0 || t.height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

// Appends a quad (two triangles) to the batch; corners bottom-left, bottom-right, top-right,
// top-left with texture coordinates uv = (u0, vTop, u1, vBottom).
void Renderer::Impl::quad(const std::array<vec3, 4>& c, const vec4& uv, const vec4& color) {
  const BatchVertex bl{c[0], {uv.x, uv.w}, color}, br{c[1], {uv.z, uv.w}, color};
  const BatchVertex tr{c[2], {uv.z, uv.y}, color}, tl{c[3], {uv.x, uv.y}, color};
  batch.insert(batch.end(), {bl, br, tr, bl, tr, tl});
}

// A batch draw of the quads appended since `first`, merged with the previous draw when the
// state is the same.
void Renderer::Impl::batchDraw(Pass& pass, GLint first, const glm::mat4& mvp, std::shared_ptr<Texture> tex,
                               bool depthTest, const ScissorBox& scissor) {
  const auto count = static_cast<GLsizei>(static_cast<GLint>(batch.size()) - first);
  if (count <= 0) return;
  if (!pass.draws.empty()) {
    Draw& last = pass.draws.back();
    if (last.program == Program::Batch && last.texture == tex && last.mvp == mvp && last.depthTest == depthTest &&
        last.scissor == scissor && last.first + last.count == first) {
      last.count += count;
      return;
    }
  }
  Draw d;
  d.program = Program::Batch;
  d.mvp = mvp;
  d.texture = std::move(tex);
  d.blend = true;
  d.depthTest = depthTest;
  d.depthWrite = false;
  d.cull = false;
  d.repeat = false;
  d.first = first;
  d.count = count;
  d.scissor = scissor;
  pass.draws.push_back(std::move(d));
}

// A camera whose view one unlit opaque picture fills squarely (the attract video before the
// title's camera) shows the part of it in view as a flat rectangle of the viewport: nothing to
// clear under it, no depth, no perspective, and no filtering when its texels meet the pixels
// one to one. Anything else, or a picture seen at a slant, keeps the mesh draw.
bool Renderer::Impl::prepareScreenPicture(Pass& pass, int vw, int vh, bool depthLater) {
  if (!list.covered || list.opaque.size() != 1 || !list.transparent.empty()) return false;
  const DrawItem& it = list.opaque.front();
  const Material& m = *it.renderer->material;
  const std::shared_ptr<Texture>& tex = m.mainTexture;
  if (it.shader != ShaderKind::Unlit || !tex || tex->width <= 0 || tex->height <= 0) return false;
  const vec4 color =
      glm::clamp(m.hasColor("_UnlitColor") ? m.getColor("_UnlitColor") : m.getColor("_Color"), vec4(0.0f), vec4(1.0f));
  // The quad's corners in clip space (bottom-left, bottom-right, top-right, top-left).
  const glm::mat4 mvp = list.projection * list.view * it.model;
  std::array<glm::vec4, 4> c;
  const std::array<vec2, 4> local{vec2(-0.5f, -0.5f), vec2(0.5f, -0.5f), vec2(0.5f, 0.5f), vec2(-0.5f, 0.5f)};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = mvp * glm::vec4(local[i], 0.0f, 1.0f);
  // Squarely: every corner at the same clip w, the edges along the view's axes.
  const float w0 = c[0].w, eps = 1e-4f;
  for (const glm::vec4& p : c) {
    if (std::abs(p.w - w0) > eps * std::abs(w0)) return false;
  }
  const float x0 = c[0].x / w0, x1 = c[1].x / w0, y0 = c[0].y / w0, y1 = c[3].y / w0;
  if (std::abs(c[3].x / w0 - x0) > eps || std::abs(c[2].x / w0 - x1) > eps || std::abs(c[1].y / w0 - y0) > eps ||
      std::abs(c[2].y / w0 - y1) > eps || std::abs(x1 - x0) < eps || std::abs(y1 - y0) < eps) {
    return false;
  }
  // The quad's own uv (0..1 from its bottom-left) at the view's edges, then the material's
  // placement; picture rows run top down.
  const vec2 scale = m.mainTextureScale, offset = m.mainTextureOffset;
  const float uLeft = (-1.0f - x0) / (x1 - x0) * scale.x + offset.x;
  const float uRight = (1.0f - x0) / (x1 - x0) * scale.x + offset.x;
  const float vTop = 1.0f - ((1.0f - y0) / (y1 - y0) * scale.y + offset.y);
  const float vBottom = 1.0f - ((-1.0f - y0) / (y1 - y0) * scale.y + offset.y);
  for (const float t : {uLeft, uRight, vTop, vBottom}) {
    if (t < -eps || t > 1.0f + eps) return false;  // a tiled picture: the mesh draw repeats it
  }
  pass.clearColor = false;
  if (!depthLater) pass.clearDepth = false;
  const auto first = static_cast<GLint>(batch.size());
  const float fw = static_cast<float>(vw), fh = static_cast<float>(vh);
  quad({vec3(0, 0, 0), vec3(fw, 0, 0), vec3(fw, fh, 0), vec3(0, fh, 0)}, {uLeft, vTop, uRight, vBottom}, color);
  const bool white = color.x >= 1.0f && color.y >= 1.0f && color.z >= 1.0f;
  Draw d;
  d.program = white ? Program::Picture : Program::Batch;
  d.mvp = glm::ortho(0.0f, fw, 0.0f, fh, -1.0f, 1.0f);
  d.texture = tex;
  d.depthTest = d.depthWrite = d.cull = d.repeat = false;
  const float across = std::abs(uRight - uLeft) * static_cast<float>(tex->width);
  const float down = std::abs(vBottom - vTop) * static_cast<float>(tex->height);
  d.nearest = std::abs(across - fw) <= 0.005f * fw && std::abs(down - fh) <= 0.005f * fh;
  d.first = first;
  d.count = static_cast<GLsizei>(batch.size()) - first;
  pass.draws.push_back(std::move(d));
  return true;
}

void Renderer::Impl::prepareCamera(Scene& scene, const Camera& cam, int w, int h, bool first, bool depthLater) {
  Pass& pass = passes.emplace_back();
  const vec4 r = glm::clamp(cam.rect, vec4(0.0f), vec4(1.0f));
  const int vx = static_cast<int>(std::lround(r.x * w)), vy = static_cast<int>(std::lround(r.y * h));
  const int vw = std::max(1, std::min(w - vx, static_cast<int>(std::lround(r.z * w))));
  const int vh = std::max(1, std::min(h - vy, static_cast<int>(std::lround(r.w * h))));
  if (vx != 0 || vy != 0 || vw != w || vh != h) pass.viewport = {true, vx, vy, vw, vh};
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  const int viewportHeight = vh;
  pass.clearColor = cam.clearFlags == CameraClear::SolidColor || first;
  pass.clearDepth = cam.clearFlags != CameraClear::Nothing || first;
  pass.background = cam.backgroundColor;
  const vec4 ambient = scene.system<RenderSettings>().ambientLight;
  pass.ambient = vec3(ambient);
  if (const Light* l = Light::main(scene)) {
    pass.lightDir = glm::normalize(l->direction());
    pass.lightColor = vec3(l->color) * l->intensity;
  }
  buildDrawList(scene, cam, aspect, list);
  if (prepareScreenPicture(pass, vw, vh, depthLater)) return;
  const glm::mat4 viewProj = list.projection * list.view;
  const glm::mat4 invView = glm::inverse(list.view);
  const vec3 camRight = vec3(invView[0]), camUp = vec3(invView[1]);

  // Pixels per unit of size at a view depth of 1, for the level of detail.
  const float pixelsAtUnitDepth = list.projection[1][1] * static_cast<float>(viewportHeight) * 0.5f;
  auto lodOf = [&](const DrawItem& it) {
    if (!roundPrimitive(it.renderer->primitive)) return 0;
    const float px = it.radius * pixelsAtUnitDepth / std::max(it.depth, 0.01f);
    int lod = 0;
    while (lod < static_cast<int>(kLodPixels.size()) && px < kLodPixels[static_cast<std::size_t>(lod)]) ++lod;
    return lod;
  };
  auto instanceOf = [&](const DrawItem& it) {
    const Material& m = *it.renderer->material;
    const bool lit = it.shader == ShaderKind::Lit;
    MeshInstance in;
    in.mvp = viewProj * it.model;
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
    in.normal[0] = n[0];
    in.normal[1] = n[1];
    in.normal[2] = n[2];
    in.color = glm::clamp(lit || !m.hasColor("_UnlitColor") ? m.getColor("_Color") : m.getColor("_UnlitColor"),
                          vec4(0.0f), vec4(1.0f));
    in.uvTransform = {m.mainTextureScale, m.mainTextureOffset};
    return in;
  };
  auto meshDraw = [&](const DrawItem& it, int lod, bool blend) {
    Draw d;
    d.program = Program::Mesh;
    d.primitive = it.renderer->primitive;
    d.lod = lod;
    if (d.primitive == PrimitiveType::None) d.mesh = it.renderer->mesh;
    d.lit = it.shader == ShaderKind::Lit;
    d.texture = it.renderer->material->mainTexture;
    d.blend = blend;
    d.depthWrite = !blend;
    d.cull = !blend;
    d.firstInstance = static_cast<GLint>(instances.size());
    return d;
  };
  // Opaque items: one instanced draw per mesh, level, texture and lighting, in the order of
  // each group's nearest item (the list runs front to back).
  struct Group {
    Draw draw;
    std::vector<const DrawItem*> items;
  };
  std::vector<Group> groups;
  for (const DrawItem& it : list.opaque) {
    const int lod = lodOf(it);
    const PrimitiveType prim = it.renderer->primitive;
    const MeshData* mesh = prim == PrimitiveType::None ? it.renderer->mesh.get() : nullptr;
    const Texture* tex = it.renderer->material->mainTexture.get();
    const bool lit = it.shader == ShaderKind::Lit;
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
      return x.draw.primitive == prim && x.draw.lod == lod && x.draw.mesh.get() == mesh &&
             x.draw.texture.get() == tex && x.draw.lit == lit;
    });
    if (g == groups.end()) {
      groups.push_back({meshDraw(it, lod, false), {}});
      g = std::prev(groups.end());
    }
    g->items.push_back(&it);
  }
  for (Group& g : groups) {
    g.draw.firstInstance = static_cast<GLint>(instances.size());
    for (const DrawItem* it : g.items) instances.push_back(instanceOf(*it));
    g.draw.instanceCount = static_cast<GLsizei>(g.items.size());
    pass.draws.push_back(std::move(g.draw));
  }
  for (const DrawItem& it : list.transparent) {
    switch (it.kind) {
      case DrawKind::Mesh: {
        Draw d = meshDraw(it, lodOf(it), true);
        instances.push_back(instanceOf(it));
        d.instanceCount = 1;
        pass.draws.push_back(std::move(d));
        break;
      }
      case DrawKind::Sprite: {
        const SpriteRenderer& s = *it.sprite;
        const vec2 h = s.size() * 0.5f;
        vec4 uv = spriteUv(*s.sprite);
        if (s.flipX) std::swap(uv.x, uv.z);
        if (s.flipY) std::swap(uv.y, uv.w);
        auto at = [&](float x, float y) { return vec3(it.model * glm::vec4(x, y, 0.0f, 1.0f)); };
        const auto first = static_cast<GLint>(batch.size());
        quad({at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)}, uv,
             glm::clamp(s.color, vec4(0.0f), vec4(1.0f)));
        batchDraw(pass, first, viewProj, s.sprite->texture, true);
        break;
      }
      case DrawKind::Shadow: {
        const BlobShadow& b = *it.shadow;
        auto at = [&](float x, float y) { return vec3(it.model * glm::vec4(x, y, 0.0f, 1.0f)); };
        const auto first = static_cast<GLint>(batch.size());
        quad({at(-0.5f, -0.5f), at(0.5f, -0.5f), at(0.5f, 0.5f), at(-0.5f, 0.5f)}, {0, 0, 1, 1},
             {0.0f, 0.0f, 0.0f, std::clamp(b.opacity, 0.0f, 1.0f)});
        batchDraw(pass, first, viewProj, b.texture ? b.texture : blob, true);
        break;
      }
      case DrawKind::Particles: {
        const auto first = static_cast<GLint>(batch.size());
        // Camera-facing quads: spanned by the camera's own right and up axes.
        for (const ParticleSystem::Particle& p : it.particles->particles()) {
          const vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
          const vec3& c = p.position;
          quad({c - r - u, c + r - u, c + r + u, c - r + u}, {0, 0, 1, 1}, glm::clamp(p.color, vec4(0.0f), vec4(1.0f)));
        }
        batchDraw(pass, first, viewProj, blob, true);
        break;
      }
    }
  }
}

}  // namespace pa
