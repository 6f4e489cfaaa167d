/*
 * Runs a picture from scene to framebuffer in two stages: preparing fills the passes, vertices and
 * instances held in Impl, and submitting issues them to GL. A window uses prepareFrame and then
 * drawFrame, which compare signatures to spot an unchanged picture. renderScene and renderGui do
 * both stages at once and leave the signatures alone, and capture runs the two of them into an
 * offscreen framebuffer. Since they share the same lists and clear them on entry, prepared work
 * must be submitted before the next prepare.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/render/Camera.h"
#include "platform/render/internal/RenderRegistry.h"
#include "platform/render/internal/RendererGl.h"
#include "platform/ui/Gui.h"

namespace pa {

using namespace rendergl;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

// The offscreen target of a capture. Its size is remembered only once the framebuffer is
// complete, so a failed size is tried (and refused) again instead of read back as black.
bool Renderer::Impl::ensureFbo(int w, int h, std::string& error) {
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
  // Drains errors left by earlier calls, so that the glGetError after the two allocations speaks
  // for them alone.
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

void Renderer::Impl::clearFrame() {
  passes.clear();
  batch.clear();
  instances.clear();
}

void Renderer::Impl::prepareScene(Scene& scene, int width, int height) {
  std::vector<Camera*> cams;
  for (Camera* c : renderRegistry(scene).cameras.items()) {
    if (c->enabled()) cams.push_back(c);
  }
  // Lower depth draws first; the stable sort keeps cameras of equal depth in registry order, so
  // their order doesn't flicker between frames.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cams.empty()) {
    Pass& p = passes.emplace_back();
    // With no camera a pass that just clears still goes out, so the old picture doesn't stay
    // behind the canvases.
    p.clearColor = p.clearDepth = true;
  }
  for (std::size_t i = 0; i < cams.size(); ++i) {
    // True when some later camera clears nothing. With three cameras of which the last has
    // Nothing, the first two get true and the last, with none after it, gets false.
    const bool depthLater = std::any_of(cams.begin() + static_cast<std::ptrdiff_t>(i) + 1, cams.end(),
                                        [](const Camera* c) { return c->clearFlags == CameraClear::Nothing; });
    prepareCamera(scene, *cams[i], width, std::max(1, height), i == 0, depthLater);
  }
  prepareCanvas(scene, width, height);
}

bool Renderer::prepareFrame(Scene& scene, const Gui& gui, int width, int height) {
  Impl& m = *impl_;
  const auto t0 = Clock::now();
  m.clearFrame();
  m.prepareScene(scene, width, height);
  m.prepareGui(gui, width, height, 1.0f);
  m.text.endFrame();
  for (const Pass& p : m.passes) stats_.items += static_cast<int>(p.draws.size());
  m.sign(width, height);
  stats_.prepareSeconds += secondsSince(t0);
  // The signature holds the frame's size, pass state, draws and their vertex data, so equal bytes
  // mean the same picture.
  return !m.lastDrawn || m.signature != m.lastSignature;
}

void Renderer::drawFrame(int width, int height, unsigned target) {
  Impl& m = *impl_;
  // The prepared signature becomes the one to compare with, and `held`, filled from the meshes and
  // textures whose addresses it contains, moves along with it. Call this once per prepareFrame: a
  // second call would swap the older signature back. It happens before the submit_ test, so a
  // frame counts as drawn even when GL calls are skipped.
  m.signature.swap(m.lastSignature);
  m.held.swap(m.lastHeld);
  m.lastDrawn = true;
  if (!submit_) return;
  const auto t1 = Clock::now();
  m.submit(width, height, target, stats_);
  stats_.submitSeconds += secondsSince(t1);
}

void Renderer::renderScene(Scene& scene, int width, int height, unsigned target) {
  Impl& m = *impl_;
  const auto t0 = Clock::now();
  // Text is not closed off with endFrame here; renderGui or prepareFrame does that.
  m.clearFrame();
  m.prepareScene(scene, width, height);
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
  m.clearFrame();
  m.prepareGui(gui, width, height, scale);
  m.text.endFrame();
  stats_.prepareSeconds += secondsSince(t0);
  // prepareGui adds no pass when there are no commands, which leaves nothing to submit.
  if (!submit_ || m.passes.empty()) return;
  const auto t1 = Clock::now();
  m.submit(width, height, target, stats_);
  stats_.submitSeconds += secondsSince(t1);
}

std::vector<std::uint8_t> Renderer::capture(Scene& scene, const Gui& gui, int width, int height, float guiScale,
                                            std::string& error) {
  Impl& m = *impl_;
  std::vector<std::uint8_t> pixels;
  if (width <= 0 || height <= 0) {
    error = "no picture of " + std::to_string(width) + " x " + std::to_string(height);
    return pixels;
  }
  if (!m.ensureFbo(width, height, error)) return pixels;
  const bool submit = submit_;
  // A capture needs real pixels even while submission is turned off, so it is forced on and the
  // caller's setting put back afterwards. The GUI goes second to lie over the scene.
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
  // Swaps rows from both ends inwards: with height 5, rows 0 and 4, then 1 and 3, while row 2
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &pixels[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  // Blending can leave any alpha in the target, so the finished picture is made opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

void Renderer::finish() {
  glFinish();
}

}  // namespace pa
