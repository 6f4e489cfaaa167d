// GPU copies of the scene's meshes and pictures, made on first use, remade when their data
// changes, freed once their owners are gone.
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/render/ImageIO.h"
#include "platform/render/internal/RendererGl.h"

namespace pa {

using namespace rendergl;

void rendergl::freeMesh(GpuMesh& g) {
  if (!g.vao) return;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g.vao = g.vbo = g.ibo = 0;
}

void Renderer::Impl::uploadMesh(GpuMesh& g, const MeshData& m) {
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
               GL_STATIC_DRAW);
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
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  for (GLuint a = 3; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(idx.size());
  g.version = m.version;
}

const GpuMesh* Renderer::Impl::meshFor(const Draw& d) {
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

// Mip levels are made only for pictures drawn with the repeating (mipmapped) sampler, on
// meshes: canvas, GUI, text and sprites are drawn with one level. A software rasteriser
// spends a shader compile on its first mipmap, most of the title's first frame.
GLuint Renderer::Impl::textureFor(const std::shared_ptr<Texture>& t, bool mipmapped) {
  // A picture read for its size alone (while no picture was drawn) is read whole now.
  if (t && t->pixelsPending) {
    std::string error;
    if (!fillPixels(*t, error)) std::fprintf(stderr, "pitcharcade: %s\n", error.c_str());
  }
  if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < static_cast<std::size_t>(t->width) * t->height * 4) {
    return whiteTexture;
  }
  mipmapped = mipmapped && t->mipmaps;
  GpuTexture& g = textures[t.get()];
  const bool current = g.id && !g.owner.expired() && g.owner.lock() == t && g.version == t->version;
  if (current && (g.mipmapped || !mipmapped)) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (!current) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New pixels of the same picture (a video's next frame) go into the storage it has.
    if (g.owner.lock() == t && g.width == t->width && g.height == t->height) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    }
    g.width = t->width;
    g.height = t->height;
    g.mipmapped = false;
  }
  // One level is complete only when the texture says it has no more.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmapped ? kMaxMipLevel : 0);
  if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  g.mipmapped = mipmapped;
  g.owner = t;
  g.version = t->version;
  return g.id;
}

// Frees GPU copies whose pictures and meshes are gone.
void Renderer::Impl::collectGarbage() {
  std::erase_if(opacity, [](const auto& kv) { return kv.second.owner.expired(); });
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

}  // namespace pa
