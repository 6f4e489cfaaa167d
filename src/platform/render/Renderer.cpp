#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRaster.h"

namespace pa {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Meshes: position, normal, uv. Texture v grows upwards on meshes; the shader flips it to the
// picture's top-down rows.
// Meshes, instanced: every instance brings its own transform, normal matrix, colour and
// texture placement, so all the figures' limbs of one shape go in one draw. Light is worked
// out per vertex: the shapes are simple and a software rasteriser spends its time on pixels.
// Texture v grows upwards on meshes; the shader flips it to the picture's top-down rows.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iMvp0;
layout(location = 4) in vec4 iMvp1;
layout(location = 5) in vec4 iMvp2;
layout(location = 6) in vec4 iMvp3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  gl_Position = mat4(iMvp0, iMvp1, iMvp2, iMvp3) * vec4(aPos, 1.0);
  vec3 light = vec3(1.0);
  if (uLit == 1) {
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  }
  vColor = vec4(iColor.rgb * light, iColor.a);
#ifdef TEXTURED
  vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
#endif
}
)";

const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uTex, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

// The two mesh programs: with a picture, and plain colour (no texture fetch per pixel).
const char* kTexturedHeader = "#version 330 core\n#define TEXTURED\n";
const char* kFlatHeader = "#version 330 core\n";

// Quads built on the CPU: sprites, shadows, particles, canvas and GUI.
const char* kBatchVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

const char* kBatchFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

struct MeshVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

// One instance of a mesh draw, laid out as the mesh shader's instance attributes.
struct MeshInstance {
  glm::mat4 mvp;
  vec3 normal[3];
  vec4 color;
  vec4 uvTransform;
};

// Round primitives come in levels of detail: the first for shapes that cover many pixels.
constexpr std::array<int, 3> kLodSegments{32, 12, 6};
// Projected radius in pixels from which a shape gets the finer level.
constexpr std::array<float, 2> kLodPixels{24.0f, 8.0f};
constexpr int kPrimitiveKinds = 7;

bool roundPrimitive(PrimitiveType t) {
  return t == PrimitiveType::Sphere || t == PrimitiveType::Capsule || t == PrimitiveType::Cylinder;
}

struct BatchVertex {
  vec3 position;
  vec2 uv;
  vec4 color;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  std::uint64_t version = 0;
  std::weak_ptr<MeshData> owner;
};

void freeMesh(GpuMesh& g) {
  if (!g.vao) return;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g.vao = g.vbo = g.ibo = 0;
}

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  std::weak_ptr<Texture> owner;
};

enum class Program : std::int32_t { Mesh, Batch };

struct ScissorBox {
  bool enabled = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScissorBox&) const = default;
};

// One GL draw, fully decided on the CPU.
struct Draw {
  Program program = Program::Mesh;
  PrimitiveType primitive = PrimitiveType::None;
  int lod = 0;
  std::shared_ptr<MeshData> mesh;
  glm::mat4 mvp{1.0f};  // batch draws
  GLint firstInstance = 0;  // mesh draws: a run of the frame's instances
  GLsizei instanceCount = 0;
  bool lit = true;
  std::shared_ptr<Texture> texture;
  bool blend = false;
  bool depthTest = true;
  bool depthWrite = true;
  bool cull = true;
  bool repeat = true;
  GLint first = 0;  // batch vertices
  GLsizei count = 0;
  ScissorBox scissor;
};

struct Pass {
  ScissorBox viewport;  // enabled: a part of the target (a camera's rect), else all of it
  bool clearColor = false;
  bool clearDepth = false;
  vec4 background{0.0f};
  vec3 lightDir{0.0f, -1.0f, 0.0f};
  vec3 lightColor{0.0f};
  vec3 ambient{1.0f};
  std::vector<Draw> draws;
};

GLuint compile(GLenum type, const char* header, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {header, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* header, const char* vs, const char* fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, header, vs, error);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, header, fs, error) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Texture coordinates of a sprite's rectangle (top-down rows): u0, v0 (top), u1, v1 (bottom).
vec4 spriteUv(const Sprite& s) {
  const Texture& t = *s.texture;
  const vec4& r = s.rect;
  if (r.z <= 0.0f || r.w <= 0.0f || t.width <= 0 || t.height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

}  // namespace

struct Renderer::Impl {
  GLuint batchProgram = 0;
  // Textured and plain mesh programs, with their uniforms.
  struct MeshProgram {
    GLuint id = 0;
    GLint tex, lit, lightDir, lightColor, ambient;
  };
  std::array<MeshProgram, 2> meshPrograms{};
  struct {
    GLint mvp, tex;
  } bu{};
  std::array<std::array<GpuMesh, kLodSegments.size()>, kPrimitiveKinds> primitives;
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  GLuint whiteTexture = 0;
  GLuint samplerRepeat = 0, samplerClamp = 0;
  GLuint batchVao = 0, batchVbo = 0;
  std::size_t batchCapacity = 0;
  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  GLuint fbo = 0, fboColor = 0, fboDepth = 0;
  int fboWidth = 0, fboHeight = 0;
  std::int64_t frame = 0;

  // Per-frame CPU side.
  std::vector<Pass> passes;
  std::vector<BatchVertex> batch;
  std::vector<MeshInstance> instances;
  DrawList list;
  std::vector<UiElement> ui;
  TextRaster text;
  std::shared_ptr<Texture> blob = makeBlobTexture(64);

  void uploadMesh(GpuMesh& g, const MeshData& m) {
    std::vector<MeshVertex> verts(m.positions.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
      verts[i].position = m.positions[i];
      verts[i].normal = i < m.normals.size() ? m.normals[i] : kUp;
      verts[i].uv = i < m.uvs.size() ? m.uvs[i] : vec2(0.0f);
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Indices beyond the vertex list would read outside the buffer: drop such triangles.
    std::vector<std::uint32_t> idx;
    idx.reserve(m.indices.size());
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      if (m.indices[i] < verts.size() && m.indices[i + 1] < verts.size() && m.indices[i + 2] < verts.size()) {
        idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
      }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(idx.size());
    g.version = m.version;
  }

  const GpuMesh* meshFor(const Draw& d) {
    if (d.primitive != PrimitiveType::None) {
      return &primitives[static_cast<std::size_t>(d.primitive)][static_cast<std::size_t>(d.lod)];
    }
    if (!d.mesh) return nullptr;
    GpuMesh& g = meshes[d.mesh.get()];
    // A new mesh at the address of a freed one, or edited data, needs a fresh upload.
    if (!g.vao || g.owner.expired() || g.owner.lock() != d.mesh || g.version != d.mesh->version) {
      g.owner = d.mesh;
      uploadMesh(g, *d.mesh);
    }
    return &g;
  }

  GLuint textureFor(const std::shared_ptr<Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < static_cast<std::size_t>(t->width) * t->height * 4) {
      return whiteTexture;
    }
    GpuTexture& g = textures[t.get()];
    if (g.id && !g.owner.expired() && g.owner.lock() == t && g.version == t->version) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    g.owner = t;
    g.version = t->version;
    return g.id;
  }

  // Frees GPU copies whose pictures and meshes are gone.
  void collectGarbage() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.owner.expired()) {
        freeMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Appends a quad (two triangles) to the batch; corners bottom-left, bottom-right, top-right,
  // top-left with texture coordinates uv = (u0, vTop, u1, vBottom).
  void quad(const std::array<vec3, 4>& c, const vec4& uv, const vec4& color) {
    const BatchVertex bl{c[0], {uv.x, uv.w}, color}, br{c[1], {uv.z, uv.w}, color};
    const BatchVertex tr{c[2], {uv.z, uv.y}, color}, tl{c[3], {uv.x, uv.y}, color};
    batch.insert(batch.end(), {bl, br, tr, bl, tr, tl});
  }

  // A batch draw of the quads appended since `first`, merged with the previous draw when the
  // state is the same.
  void batchDraw(Pass& pass, GLint first, const glm::mat4& mvp, std::shared_ptr<Texture> tex, bool depthTest,
                 const ScissorBox& scissor = {}) {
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

  void prepareCamera(Scene& scene, const Camera& cam, int w, int h, bool first) {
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
      in.color = glm::clamp(lit || !m.hasColor("_UnlitColor") ? m.getColor("_Color") : m.getColor("_UnlitColor"), vec4(0.0f),
                            vec4(1.0f));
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
        return x.draw.primitive == prim && x.draw.lod == lod && x.draw.mesh.get() == mesh && x.draw.texture.get() == tex &&
               x.draw.lit == lit;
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
          quad({at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)}, uv, glm::clamp(s.color, vec4(0.0f), vec4(1.0f)));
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

  void prepareCanvas(Scene& scene, int w, int h) {
    CanvasSystem* cs = scene.findSystem<CanvasSystem>();
    CanvasSystem& canvases = cs ? *cs : scene.system<CanvasSystem>();
    canvases.layout(w, h, ui);
    if (ui.empty()) return;
    Pass& pass = passes.emplace_back();
    const float s = Canvas::scaleFactor(w, h);
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    for (const UiElement& e : ui) {
      if (!e.object->activeInHierarchy()) continue;
      const Rect r{e.rect.x * s, e.rect.y * s, e.rect.width * s, e.rect.height * s};
      if (const Image* img = e.object->getComponent<Image>(); img && img->enabled()) {
        vec4 color = img->drawColor();
        if (const Button* b = e.object->getComponent<Button>()) color *= b->tint();
        Rect q = r;
        vec4 uv{0, 0, 1, 1};
        std::shared_ptr<Texture> tex;
        if (img->sprite && img->sprite->texture) {
          tex = img->sprite->texture;
          uv = spriteUv(*img->sprite);
          if (img->preserveAspect) {
            const float sw = (uv.z - uv.x) * tex->width, sh = (uv.w - uv.y) * tex->height;
            const float k = std::min(r.width / std::max(1.0f, sw), r.height / std::max(1.0f, sh));
            q = {r.x + (r.width - sw * k) * 0.5f, r.y + (r.height - sh * k) * 0.5f, sw * k, sh * k};
          }
        }
        if (color.w > 0.0f) {
          const auto first = static_cast<GLint>(batch.size());
          quad({vec3(q.x, q.y, 0), vec3(q.xMax(), q.y, 0), vec3(q.xMax(), q.yMax(), 0), vec3(q.x, q.yMax(), 0)}, uv, color);
          batchDraw(pass, first, ortho, tex, false);
        }
      }
      if (const Text* t = e.object->getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
        const int px = static_cast<int>(std::lround(t->fontSize * s));
        auto tex = text.render(t->text, px, t->wrap ? static_cast<int>(r.width) : 0, t->alignment);
        if (!tex) continue;
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        const float x = std::round(r.x + (r.width - tw) * horizontalFraction(t->alignment));
        const float y = std::round(r.y + (r.height - th) * (1.0f - verticalFraction(t->alignment)));
        const auto first = static_cast<GLint>(batch.size());
        quad({vec3(x, y, 0), vec3(x + tw, y, 0), vec3(x + tw, y + th, 0), vec3(x, y + th, 0)}, {0, 0, 1, 1}, t->drawColor());
        batchDraw(pass, first, ortho, tex, false);
      }
    }
  }

  void prepareGui(const Gui& gui, int w, int h, float scale) {
    if (gui.commands().empty()) return;
    Pass& pass = passes.emplace_back();
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), static_cast<float>(h), 0.0f, -1.0f, 1.0f);
    auto rectQuad = [&](const Rect& r, const vec4& uv, const vec4& color) {
      // Top-left origin: y grows downwards, so the top edge has the smaller y.
      quad({vec3(r.x, r.yMax(), 0), vec3(r.xMax(), r.yMax(), 0), vec3(r.xMax(), r.y, 0), vec3(r.x, r.y, 0)}, uv, color);
    };
    for (const Gui::Command& c : gui.commands()) {
      const Rect r{c.rect.x * scale, c.rect.y * scale, c.rect.width * scale, c.rect.height * scale};
      const Rect clip{c.clip.x * scale, c.clip.y * scale, c.clip.width * scale, c.clip.height * scale};
      ScissorBox sc;
      sc.enabled = true;
      sc.x = static_cast<int>(std::floor(clip.x));
      sc.y = static_cast<int>(std::floor(static_cast<float>(h) - clip.yMax()));
      sc.w = static_cast<int>(std::ceil(clip.width));
      sc.h = static_cast<int>(std::ceil(clip.height));
      if (c.kind == Gui::Kind::Texture) {
        if (!c.texture) continue;
        const auto first = static_cast<GLint>(batch.size());
        rectQuad(r, {0, 0, 1, 1}, c.color);
        batchDraw(pass, first, ortho, c.texture, false, sc);
        continue;
      }
      if (c.style.background || c.style.backgroundColor.w > 0.0f) {
        const auto first = static_cast<GLint>(batch.size());
        rectQuad(r, {0, 0, 1, 1}, c.style.background ? c.color : c.style.backgroundColor * c.color);
        batchDraw(pass, first, ortho, c.style.background, false, sc);
      }
      if (c.text.empty()) continue;
      const int px = static_cast<int>(std::lround(c.style.fontSize * scale));
      auto tex = text.render(c.text, px, c.style.wordWrap ? static_cast<int>(r.width) : 0, c.style.alignment);
      if (!tex) continue;
      const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
      const float x = std::round(r.x + (r.width - tw) * horizontalFraction(c.style.alignment));
      const float y = std::round(r.y + (r.height - th) * verticalFraction(c.style.alignment));
      const auto first = static_cast<GLint>(batch.size());
      rectQuad({x, y, tw, th}, {0, 0, 1, 1}, c.style.textColor * c.color);
      batchDraw(pass, first, ortho, tex, false, sc);
    }
  }

  void submit(int w, int h, unsigned target, Stats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    if (!batch.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
      const std::size_t bytes = batch.size() * sizeof(BatchVertex);
      if (bytes > batchCapacity) {
        batchCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchCapacity), nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.data());
    }
    if (!instances.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      const std::size_t bytes = instances.size() * sizeof(MeshInstance);
      if (bytes > instanceCapacity) {
        instanceCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Pass& pass : passes) {
      const ScissorBox& v = pass.viewport;
      if (v.enabled) {
        glViewport(v.x, v.y, v.w, v.h);
      } else {
        glViewport(0, 0, w, h);
      }
      if (pass.clearColor || pass.clearDepth) {
        glDisable(GL_SCISSOR_TEST);
        if (v.enabled) {
          glEnable(GL_SCISSOR_TEST);
          glScissor(v.x, v.y, v.w, v.h);
        }
        glDepthMask(GL_TRUE);
        glClearColor(pass.background.x, pass.background.y, pass.background.z, 1.0f);
        glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | (pass.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
      }
      for (const MeshProgram& mp : meshPrograms) {
        glUseProgram(mp.id);
        glUniform3fv(mp.lightDir, 1, glm::value_ptr(pass.lightDir));
        glUniform3fv(mp.lightColor, 1, glm::value_ptr(pass.lightColor));
        glUniform3fv(mp.ambient, 1, glm::value_ptr(pass.ambient));
        glUniform1i(mp.lit, 1);
      }
      std::array<bool, 2> litSet{true, true};
      GLuint current = meshPrograms.back().id;
      for (const Draw& d : pass.draws) {
        const std::size_t which = d.texture ? 0 : 1;
        const GLuint program = d.program == Program::Batch ? batchProgram : meshPrograms[which].id;
        if (program != current) {
          glUseProgram(program);
          current = program;
        }
        (d.blend ? glEnable : glDisable)(GL_BLEND);
        (d.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
        glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
        (d.cull ? glEnable : glDisable)(GL_CULL_FACE);
        if (d.scissor.enabled) {
          glEnable(GL_SCISSOR_TEST);
          glScissor(d.scissor.x, d.scissor.y, std::max(0, d.scissor.w), std::max(0, d.scissor.h));
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(d.texture));
        glBindSampler(0, d.repeat ? samplerRepeat : samplerClamp);
        if (d.program == Program::Mesh) {
          const GpuMesh* m = meshFor(d);
          if (!m || !m->count || d.instanceCount <= 0) continue;
          if (d.lit != litSet[which]) {
            glUniform1i(meshPrograms[which].lit, d.lit ? 1 : 0);
            litSet[which] = d.lit;
          }
          glBindVertexArray(m->vao);
          pointInstances(d.firstInstance);
          glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, d.instanceCount);
        } else {
          glUniformMatrix4fv(bu.mvp, 1, GL_FALSE, glm::value_ptr(d.mvp));
          glBindVertexArray(batchVao);
          glDrawArrays(GL_TRIANGLES, d.first, d.count);
        }
        ++stats.drawCalls;
      }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (++frame % 120 == 0) collectGarbage();
  }

  // Points the bound mesh's instance attributes at the run of instances from `first`. GL 3.3
  // has no base instance, so the offset goes into the attribute pointers.
  void pointInstances(GLint first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, mvp) + c * sizeof(glm::vec4)));
    }
    for (GLuint c = 0; c < 3; ++c) {
      glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal) + c * sizeof(vec3)));
    }
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uvTransform)));
  }

  // The offscreen target of a capture. Its size is remembered only once the framebuffer is
  // complete, so a failed size is tried (and refused) again instead of read back as black.
  bool ensureFbo(int w, int h, std::string& error) {
    if (fbo && fboWidth == w && fboHeight == h) return true;
    fboWidth = fboHeight = 0;
    GLint maxSize = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int limit = std::min({maxSize, viewport[0], viewport[1]});
    if (w > limit || h > limit) {
      error = std::to_string(w) + " x " + std::to_string(h) + " exceeds the GPU limit " + std::to_string(limit);
      return false;
    }
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &fboColor);
      glGenRenderbuffers(1, &fboDepth);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindRenderbuffer(GL_RENDERBUFFER, fboColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, fboDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    // A refused allocation keeps the old storage, which would still look complete.
    const GLenum allocation = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (allocation != GL_NO_ERROR || status != GL_FRAMEBUFFER_COMPLETE) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04x", allocation != GL_NO_ERROR ? allocation : status);
      error = "no offscreen picture of " + std::to_string(w) + " x " + std::to_string(h) + " (" +
              (allocation == GL_OUT_OF_MEMORY ? std::string("out of GPU memory") : std::string("GL ") + code) + ")";
      return false;
    }
    fboWidth = w;
    fboHeight = h;
    return true;
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  Impl& m = *impl_;
  if (!m.batchProgram) return;  // never initialised: no GL context to release into
  for (auto& [k, g] : m.textures) glDeleteTextures(1, &g.id);
  for (auto& [k, g] : m.meshes) freeMesh(g);
  for (auto& levels : m.primitives) {
    for (GpuMesh& g : levels) freeMesh(g);
  }
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteTextures(1, &m.whiteTexture);
  glDeleteSamplers(1, &m.samplerRepeat);
  glDeleteSamplers(1, &m.samplerClamp);
  glDeleteVertexArrays(1, &m.batchVao);
  glDeleteBuffers(1, &m.batchVbo);
  if (m.fbo) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteRenderbuffers(1, &m.fboColor);
    glDeleteRenderbuffers(1, &m.fboDepth);
  }
  for (const auto& p : m.meshPrograms) glDeleteProgram(p.id);
  glDeleteProgram(m.batchProgram);
}

bool Renderer::init(std::string& error) {
  Impl& m = *impl_;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  const char* headers[2] = {kTexturedHeader, kFlatHeader};
  for (std::size_t i = 0; i < m.meshPrograms.size(); ++i) {
    auto& mp = m.meshPrograms[i];
    mp.id = link(headers[i], kMeshVertex, kMeshFragment, error);
    if (!mp.id) return false;
    mp.tex = glGetUniformLocation(mp.id, "uTex");
    mp.lit = glGetUniformLocation(mp.id, "uLit");
    mp.lightDir = glGetUniformLocation(mp.id, "uLightDir");
    mp.lightColor = glGetUniformLocation(mp.id, "uLightColor");
    mp.ambient = glGetUniformLocation(mp.id, "uAmbient");
    glUseProgram(mp.id);
    if (mp.tex >= 0) glUniform1i(mp.tex, 0);
  }
  m.batchProgram = link(kFlatHeader, kBatchVertex, kBatchFragment, error);
  if (!m.batchProgram) return false;
  m.bu = {glGetUniformLocation(m.batchProgram, "uMvp"), glGetUniformLocation(m.batchProgram, "uTex")};
  glUseProgram(m.batchProgram);
  glUniform1i(m.bu.tex, 0);
  glUseProgram(0);

  glGenBuffers(1, &m.instanceVbo);
  for (int t = 1; t < kPrimitiveKinds; ++t) {
    const auto type = static_cast<PrimitiveType>(t);
    for (std::size_t lod = 0; lod < kLodSegments.size(); ++lod) {
      if (lod > 0 && !roundPrimitive(type)) break;
      m.uploadMesh(m.primitives[static_cast<std::size_t>(t)][lod], makePrimitiveMesh(type, kLodSegments[lod]));
    }
  }
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, m.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenerateMipmap(GL_TEXTURE_2D);
  for (GLuint* s : {&m.samplerRepeat, &m.samplerClamp}) {
    glGenSamplers(1, s);
    const GLint wrap = s == &m.samplerRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(*s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(*s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(*s, GL_TEXTURE_MIN_FILTER, s == &m.samplerRepeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glSamplerParameteri(*s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  glGenVertexArrays(1, &m.batchVao);
  glGenBuffers(1, &m.batchVbo);
  glBindVertexArray(m.batchVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.batchVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  glBindVertexArray(0);
  glDepthFunc(GL_LEQUAL);
  return true;
}

void Renderer::renderScene(Scene& scene, int width, int height, unsigned target) {
  Impl& m = *impl_;
  const auto t0 = Clock::now();
  m.passes.clear();
  m.batch.clear();
  m.instances.clear();
  std::vector<Camera*> cams;
  for (Camera* c : renderRegistry(scene).cameras.items()) {
    if (c->enabled()) cams.push_back(c);
  }
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cams.empty()) {
    Pass& p = m.passes.emplace_back();
    p.clearColor = p.clearDepth = true;
  }
  for (std::size_t i = 0; i < cams.size(); ++i) m.prepareCamera(scene, *cams[i], width, std::max(1, height), i == 0);
  m.prepareCanvas(scene, width, height);
  for (const Pass& p : m.passes) stats_.items += static_cast<int>(p.draws.size());
  stats_.prepareSeconds += secondsSince(t0);
  if (!submit_) return;
  const auto t1 = Clock::now();
  m.submit(width, height, target, stats_);
  stats_.submitSeconds += secondsSince(t1);
}

void Renderer::renderGui(const Gui& gui, int width, int height, float scale, unsigned target) {
  Impl& m = *impl_;
  const auto t0 = Clock::now();
  m.passes.clear();
  m.batch.clear();
  m.instances.clear();
  m.prepareGui(gui, width, height, scale);
  m.text.endFrame();
  stats_.prepareSeconds += secondsSince(t0);
  if (!submit_ || m.passes.empty()) return;
  const auto t1 = Clock::now();
  m.submit(width, height, target, stats_);
  stats_.submitSeconds += secondsSince(t1);
}

std::vector<std::uint8_t> Renderer::capture(Scene& scene, const Gui& gui, int width, int height, float guiScale, std::string& error) {
  Impl& m = *impl_;
  std::vector<std::uint8_t> pixels;
  if (width <= 0 || height <= 0) {
    error = "no picture of " + std::to_string(width) + " x " + std::to_string(height);
    return pixels;
  }
  if (!m.ensureFbo(width, height, error)) return pixels;
  const bool submit = submit_;
  submit_ = true;
  renderScene(scene, width, height, m.fbo);
  renderGui(gui, width, height, guiScale, m.fbo);
  submit_ = submit;
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL reads bottom row first; pictures store the top row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &pixels[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

void Renderer::finish() { glFinish(); }

}  // namespace pa
