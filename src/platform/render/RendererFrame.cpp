// What makes a frame's picture, written down so the next frame can tell whether it shows the
// same: an idle screen is drawn once instead of sixty times a second.
#include <type_traits>

#include "platform/render/internal/RendererGl.h"

namespace pa {

using namespace rendergl;

namespace {

template <class T>
void put(std::vector<std::uint8_t>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// A run of vertices or instances, or nothing where the run lies outside the frame's data.
template <class T>
void putRun(std::vector<std::uint8_t>& out, const std::vector<T>& data, GLint first, GLsizei count) {
  put(out, count);
  if (first < 0 || count <= 0 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > data.size())
    return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data() + first);
  out.insert(out.end(), bytes, bytes + sizeof(T) * static_cast<std::size_t>(count));
}

void putScissor(std::vector<std::uint8_t>& out, const ScissorBox& s) {
  put(out, s.enabled);
  put(out, s.x);
  put(out, s.y);
  put(out, s.w);
  put(out, s.h);
}

}  // namespace

// Fields one by one: the structures' padding holds no picture.
void Renderer::Impl::sign(int w, int h) {
  signature.clear();
  held.clear();
  put(signature, w);
  put(signature, h);
  for (const Pass& p : passes) {
    putScissor(signature, p.viewport);
    put(signature, p.clearColor);
    put(signature, p.clearDepth);
    put(signature, p.background);
    put(signature, p.lightDir);
    put(signature, p.lightColor);
    put(signature, p.ambient);
    put(signature, p.draws.size());
    for (const Draw& d : p.draws) {
      put(signature, d.program);
      put(signature, d.primitive);
      put(signature, d.lod);
      put(signature, d.mesh.get());
      put(signature, d.mesh ? d.mesh->version : 0);
      put(signature, d.lit);
      put(signature, d.texture.get());
      put(signature, d.texture ? d.texture->version : 0);
      put(signature, d.blend);
      put(signature, d.depthTest);
      put(signature, d.depthWrite);
      put(signature, d.cull);
      put(signature, d.repeat);
      put(signature, d.nearest);
      putScissor(signature, d.scissor);
      if (d.mesh) held.push_back(d.mesh);
      if (d.texture) held.push_back(d.texture);
      if (d.program == Program::Mesh) {
        putRun(signature, instances, d.firstInstance, d.instanceCount);
      } else {
        put(signature, d.mvp);
        putRun(signature, batch, d.first, d.count);
      }
    }
  }
}

}  // namespace pa
