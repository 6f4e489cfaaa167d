// Issues the frame's passes: buffers uploaded once, then one GL draw per decided draw.
#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/internal/RendererGl.h"

namespace pa {

using namespace rendergl;

// Uploads all quads and instances before the first draw, since draws refer to them only by offset
// into the two buffers. Passes then run in list order, so a later one lands on top of an earlier
// one unless it clears.
void Renderer::Impl::submit(int w, int h, unsigned target, Stats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  if (!batch.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    const std::size_t bytes = batch.size() * sizeof(BatchVertex);
    // The buffer grows to twice the need and is not shrunk here: 1000 bytes against a capacity of
    // 800 allocate 2000, and later frames up to 2000 bytes reuse that storage.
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
  // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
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
      // glClear ignores the viewport but obeys the scissor, so a pass with a partial viewport
      // needs the scissor to keep its clear inside its own rectangle.
      glDisable(GL_SCISSOR_TEST);
      if (v.enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.w, v.h);
      }
      // The depth mask also governs glClear; a blended draw at the end of the previous pass leaves
      // it off, and the depth would then stay uncleared.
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
    // Mirrors the uLit value just set to 1 in both mesh programs, so the uniform is sent only when
    // a draw differs from the last one of its program.
    std::array<bool, 2> litSet{true, true};
    // The loop above leaves the last mesh program in use.
    GLuint current = meshPrograms.back().id;
    for (const Draw& d : pass.draws) {
      // Index 0 is the program built with TEXTURED, index 1 the plain colour one, in the order
      // init links them.
      const std::size_t which = d.texture ? 0 : 1;
      const GLuint program = d.program == Program::Batch     ? batchProgram
                             : d.program == Program::Picture ? pictureProgram
                                                             : meshPrograms[which].id;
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
        // A negative width or height is a GL error that would leave the old box in force; zero
        // draws nothing.
        glScissor(d.scissor.x, d.scissor.y, std::max(0, d.scissor.w), std::max(0, d.scissor.h));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, textureFor(d.texture, d.repeat));
      const bool levels = d.texture && d.texture->mipmaps;
      // The sampler overrides the texture's own filtering and wrapping. Only samplerRepeat reads
      // mipmap levels, and a texture without them would be incomplete under it, hence the flat
      // variant.
      glBindSampler(0, d.nearest   ? samplerNearest
                       : !d.repeat ? samplerClamp
                       : levels    ? samplerRepeat
                                   : samplerRepeatFlat);
      if (d.program == Program::Mesh) {
        const GpuMesh* m = meshFor(d);
        // Skipped draws do not count in drawCalls.
        if (!m || !m->count || d.instanceCount <= 0) continue;
        if (d.lit != litSet[which]) {
          glUniform1i(meshPrograms[which].lit, d.lit ? 1 : 0);
          litSet[which] = d.lit;
        }
        // The vertex array comes first, because pointInstances writes its pointers into whichever
        // one is bound.
        glBindVertexArray(m->vao);
        pointInstances(d.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, d.instanceCount);
      } else {
        // Uniform locations belong to one program, so each of the two keeps its own.
        glUniformMatrix4fv(d.program == Program::Picture ? pu.mvp : bu.mvp, 1, GL_FALSE, glm::value_ptr(d.mvp));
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
void Renderer::Impl::pointInstances(GLint first) {
  // glVertexAttribPointer records the buffer bound at the time, so the instance buffer must be
  // bound here whatever was bound before.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  for (GLuint c = 0; c < 4; ++c) {
    // A mat4 attribute takes one location per column: column 2 goes to location 5, 32 bytes into
    // mvp. Locations 3 to 11 must match the mesh vertex shader.
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, mvp) + c * sizeof(glm::vec4)));
  }
  for (GLuint c = 0; c < 3; ++c) {
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal) + c * sizeof(vec3)));
  }
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uvTransform)));
}

}  // namespace pa
