#pragma once
// Inside the renderer, shared by its Renderer*.cpp files only: the GL-side types and the
// renderer's state. Renderer.cpp draws and captures, RendererSetup.cpp makes and releases the
// programs and fixed GL objects, RendererGpu.cpp keeps the GPU copies of meshes and pictures,
// RendererScene.cpp and RendererCanvas.cpp decide a frame's draws, RendererSubmit.cpp issues them.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/BlobShadow.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/DrawList.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/TextRaster.h"

namespace pa {

namespace rendergl {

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
inline constexpr std::array<int, 3> kLodSegments{32, 12, 6};
// Projected radius in pixels from which a shape gets the finer level.
inline constexpr std::array<float, 2> kLodPixels{24.0f, 8.0f};
inline constexpr int kPrimitiveKinds = 7;

inline bool roundPrimitive(PrimitiveType t) {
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

// Deletes the GL objects of a mesh copy (none made yet: nothing).
void freeMesh(GpuMesh& g);

// GL's default highest mip level: as many as the picture's size gives.
inline constexpr GLint kMaxMipLevel = 1000;

struct GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  bool mipmapped = false;     // levels below the picture made for the current version
  int width = 0, height = 0;  // of the storage level 0 has
  std::weak_ptr<Texture> owner;
};

// Picture: a batch quad drawn with its picture alone, no colour (a view-filling video).
enum class Program : std::int32_t { Mesh, Batch, Picture };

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
  glm::mat4 mvp{1.0f};      // batch draws
  GLint firstInstance = 0;  // mesh draws: a run of the frame's instances
  GLsizei instanceCount = 0;
  bool lit = true;
  std::shared_ptr<Texture> texture;
  bool blend = false;
  bool depthTest = true;
  bool depthWrite = true;
  bool cull = true;
  bool repeat = true;
  bool nearest = false;  // texels one to one with pixels: sampled without filtering
  GLint first = 0;       // batch vertices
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

// Texture coordinates of a sprite's rectangle (top-down rows): u0, v0 (top), u1, v1 (bottom).
vec4 spriteUv(const Sprite& s);

}  // namespace rendergl

struct Renderer::Impl {
  GLuint batchProgram = 0;
  // Textured and plain mesh programs, with their uniforms.
  struct MeshProgram {
    GLuint id = 0;
    GLint tex, lit, lightDir, lightColor, ambient;
  };
  std::array<MeshProgram, 2> meshPrograms{};
  GLuint pictureProgram = 0;
  struct BatchUniforms {
    GLint mvp, tex;
  };
  BatchUniforms bu{}, pu{};
  std::array<std::array<rendergl::GpuMesh, rendergl::kLodSegments.size()>, rendergl::kPrimitiveKinds> primitives;
  std::unordered_map<const MeshData*, rendergl::GpuMesh> meshes;
  std::unordered_map<const Texture*, rendergl::GpuTexture> textures;
  GLuint whiteTexture = 0;
  GLuint samplerRepeat = 0, samplerClamp = 0, samplerNearest = 0;
  // Repeating without mip levels, for pictures that have none (a video): a software
  // rasteriser works out no level per pixel.
  GLuint samplerRepeatFlat = 0;
  GLuint batchVao = 0, batchVbo = 0;
  std::size_t batchCapacity = 0;
  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  GLuint fbo = 0, fboColor = 0, fboDepth = 0;
  int fboWidth = 0, fboHeight = 0;
  std::int64_t frame = 0;

  // What decides the picture of the prepared frame and of the last one drawn (RendererFrame.cpp):
  // every pass's and draw's state and the vertices and instances they use, by value; pictures
  // and meshes by address and version, held (lastHeld) so no other can take their address.
  std::vector<std::uint8_t> signature, lastSignature;
  std::vector<std::shared_ptr<const void>> held, lastHeld;
  bool lastDrawn = false;
  void sign(int w, int h);

  // Per-frame CPU side.
  std::vector<rendergl::Pass> passes;
  std::vector<rendergl::BatchVertex> batch;
  std::vector<rendergl::MeshInstance> instances;
  DrawList list;
  std::vector<UiElement> ui;
  TextRaster text;
  std::shared_ptr<Texture> blob = makeBlobTexture(64);

  // GPU copies (RendererGpu.cpp).
  void uploadMesh(rendergl::GpuMesh& g, const MeshData& m);
  const rendergl::GpuMesh* meshFor(const rendergl::Draw& d);
  GLuint textureFor(const std::shared_ptr<Texture>& t, bool mipmapped);
  void collectGarbage();

  // The frame's draws, decided on the CPU (RendererScene.cpp, RendererCanvas.cpp).
  void quad(const std::array<vec3, 4>& c, const vec4& uv, const vec4& color);
  void batchDraw(rendergl::Pass& pass, GLint first, const glm::mat4& mvp, std::shared_ptr<Texture> tex, bool depthTest,
                 const rendergl::ScissorBox& scissor = {});
  void clearFrame();                              // no passes, vertices or instances yet
  void prepareScene(Scene& scene, int w, int h);  // every camera's pass and the canvases
  // `first`: the frame's first camera; `depthLater`: a later camera draws on this one's depth.
  void prepareCamera(Scene& scene, const Camera& cam, int w, int h, bool first, bool depthLater);
  bool prepareScreenPicture(rendergl::Pass& pass, int vw, int vh, bool depthLater);
  void prepareCanvas(Scene& scene, int w, int h);
  struct Opacity {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    bool opaque = false;
  };
  std::unordered_map<const Texture*, Opacity> opacity;
  bool opaquePixels(const std::shared_ptr<Texture>& t);
  void prepareGui(const Gui& gui, int w, int h, float scale);

  // The GL calls (RendererSubmit.cpp).
  void submit(int w, int h, unsigned target, Stats& stats);
  void pointInstances(GLint first);

  // The offscreen target of a capture (Renderer.cpp).
  bool ensureFbo(int w, int h, std::string& error);
};

}  // namespace pa
