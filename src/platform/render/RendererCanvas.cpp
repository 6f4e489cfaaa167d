// The canvases' and the GUI pass's draws: quads in screen pixels, text rasterised on the way.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/internal/RendererGl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pa {

using namespace rendergl;

// Every pixel of the picture fully opaque; worked out once a version.
bool Renderer::Impl::opaquePixels(const std::shared_ptr<Texture>& t) {
  // The cache is keyed by address, which a new texture can inherit from a freed one. Comparing the
  // owner as well as the version keeps the old answer from being used for it.
  Opacity& o = opacity[t.get()];
  if (o.owner.lock() == t && o.version == t->version) return o.opaque;
  o.owner = t;
  o.version = t->version;
  const std::size_t n =
      static_cast<std::size_t>(std::max(0, t->width)) * static_cast<std::size_t>(std::max(0, t->height)) * 4;
  // Pixels that are still pending, missing or too few count as not opaque, so nothing behind the
  // picture is dropped.
  o.opaque = !t->pixelsPending && n > 0 && t->rgba.size() >= n;
  for (std::size_t i = 3; o.opaque && i < n; i += 4) o.opaque = t->rgba[i] == 255;
  return o.opaque;
}

void Renderer::Impl::prepareCanvas(Scene& scene, int w, int h) {
  CanvasSystem* cs = scene.findSystem<CanvasSystem>();
  CanvasSystem& canvases = cs ? *cs : scene.system<CanvasSystem>();
  canvases.layout(w, h, ui);
  if (ui.empty()) return;
  Pass& pass = passes.emplace_back();
  const float s = Canvas::scaleFactor(w, h);
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  for (const UiElement& e : ui) {
    if (!e.object->activeInHierarchy()) continue;
    // Layout works in canvas units and `s` turns them into pixels: at s = 2 a rect at 10, 20 sized
    // 100 x 50 becomes 20, 40 sized 200 x 100.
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
          // The smaller ratio fits the sprite inside the rect, and the floor of 1 avoids dividing
          // by zero. A 200 x 100 sprite in a 100 x 100 rect gives k = 0.5, so it is drawn 100 x 50
          // and moved up by 25 to sit in the middle.
          const float k = std::min(r.width / std::max(1.0f, sw), r.height / std::max(1.0f, sh));
          q = {r.x + (r.width - sw * k) * 0.5f, r.y + (r.height - sh * k) * 0.5f, sw * k, sh * k};
        }
      }
      // An opaque picture over the whole screen hides everything drawn before it.
      if (color.w >= 1.0f && q.x <= 0.0f && q.y <= 0.0f && q.xMax() >= static_cast<float>(w) &&
          q.yMax() >= static_cast<float>(h) && (!tex || opaquePixels(tex))) {
        // Earlier passes lose their clears too, since the picture covers whatever they would
        // clear, while this pass keeps its own flags. This must come before the picture's own
        // batchDraw, or it would be removed as well. Vertices already in `batch` stay, so the
        // positions recorded by later draws remain valid.
        for (Pass& p : passes) {
          p.draws.clear();
          if (&p != &pass) p.clearColor = p.clearDepth = false;
        }
      }
      if (color.w > 0.0f) {
        // Marks where this quad's vertices begin, so it has to be read before quad() appends them.
        const auto first = static_cast<GLint>(batch.size());
        quad({vec3(q.x, q.y, 0), vec3(q.xMax(), q.y, 0), vec3(q.xMax(), q.yMax(), 0), vec3(q.x, q.yMax(), 0)}, uv,
             color);
        batchDraw(pass, first, ortho, tex, false);
      }
    }
    if (const Text* t = e.object->getComponent<Text>(); t && t->enabled() && !t->text.empty()) {
      // Text is rasterised at its final pixel size rather than stretched afterwards. It follows
      // the image, so a label lies over its own background.
      const int px = static_cast<int>(std::lround(t->fontSize * s));
      auto tex = text.render(t->text, px, t->wrap ? static_cast<int>(r.width) : 0, t->alignment);
      if (!tex) continue;
      const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
      const float x = std::round(r.x + (r.width - tw) * horizontalFraction(t->alignment));
      // Rounding to whole pixels keeps the glyphs sharp. y grows upwards here, so the fraction is
      // turned round: with 0, a text 20 high in a rect 100 high starts 80 above the bottom edge,
      // against the top.
      const float y = std::round(r.y + (r.height - th) * (1.0f - verticalFraction(t->alignment)));
      const auto first = static_cast<GLint>(batch.size());
      quad({vec3(x, y, 0), vec3(x + tw, y, 0), vec3(x + tw, y + th, 0), vec3(x, y + th, 0)}, {0, 0, 1, 1},
           t->drawColor());
      batchDraw(pass, first, ortho, tex, false);
    }
  }
}

void Renderer::Impl::prepareGui(const Gui& gui, int w, int h, float scale) {
  // Adding no pass here is what lets renderGui skip submitting.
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
    // GL measures the scissor box from the bottom, the GUI from the top. In a window 600 high, a
    // clip at y = 100 with height 50 ends at 150 and so starts at 450.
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
      // A background picture is tinted by the command's colour alone; without one, the style's
      // background colour is multiplied in.
      rectQuad(r, {0, 0, 1, 1}, c.style.background ? c.color : c.style.backgroundColor * c.color);
      batchDraw(pass, first, ortho, c.style.background, false, sc);
    }
    if (c.text.empty()) continue;
    const int px = static_cast<int>(std::lround(c.style.fontSize * scale));
    auto tex = text.render(c.text, px, c.style.wordWrap ? static_cast<int>(r.width) : 0, c.style.alignment);
    if (!tex) continue;
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    const float x = std::round(r.x + (r.width - tw) * horizontalFraction(c.style.alignment));
    // y grows downwards in this pass, so the fraction is used as it is, unlike in prepareCanvas.
    const float y = std::round(r.y + (r.height - th) * verticalFraction(c.style.alignment));
    const auto first = static_cast<GLint>(batch.size());
    rectQuad({x, y, tw, th}, {0, 0, 1, 1}, c.style.textColor * c.color);
    batchDraw(pass, first, ortho, tex, false, sc);
  }
}

}  // namespace pa
