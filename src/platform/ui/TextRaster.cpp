/*
 * Renders strings to textures through SDL_ttf and keeps them in a cache. The first render() loads
 * the font through available(), which tries only once; after that each pixel size opens its own
 * face on demand. endFrame() advances the frame counter that cache entries are stamped with and
 * from time to time drops the stale ones.
 */
#include "platform/ui/TextRaster.h"

#include "platform/render/internal/SurfacePixels.h"
#include "platform/resources/FileRead.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

namespace pa {

namespace {
// Larger than any font a system ships (DejaVu Sans: 0.7 MB; full CJK faces: about 20 MB).
constexpr std::size_t kMaxFontBytes = 64u << 20;
}  // namespace

struct TextRaster::Impl {
  bool tried = false;
  bool ok = false;
  std::string fontPath;
  // The font file, read once: every pixel size opens its face from these bytes, which live as
  // long as the faces do.
  std::string fontBytes;
  std::map<int, TTF_Font*> fonts;
  struct Entry {
    std::shared_ptr<Texture> texture;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> cache;
  std::int64_t frame = 0;

  // A size that fails to open is stored as null, so it is not tried again on later calls.
  TTF_Font* font(int size) {
    auto it = fonts.find(size);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(fontBytes.data(), static_cast<int>(fontBytes.size()))) {
      // The 1 hands the stream to SDL_ttf, which closes it with the face; the bytes beneath stay
      // ours.
      f = TTF_OpenFontRW(rw, 1, size);
    }
    fonts[size] = f;
    return f;
  }
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {}

// The faces must close before TTF_Quit() and while `fontBytes`, which they read from, still
// exists.
TextRaster::~TextRaster() {
  for (auto& [size, f] : impl_->fonts) {
    if (f) TTF_CloseFont(f);
  }
  if (impl_->ok) TTF_Quit();
}

std::string TextRaster::findFont() {
  if (const char* env = std::getenv("PA_FONT"); env && *env && std::filesystem::exists(env)) return env;
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"}) {
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return {};
}

bool TextRaster::available() {
  Impl& m = *impl_;
  if (m.tried) return m.ok;
  // Set before the work, so a failure is remembered too and its message is not printed every
  // frame.
  m.tried = true;
  m.fontPath = findFont();
  if (m.fontPath.empty()) {
    std::fprintf(stderr, "pitcharcade: DejaVuSans.ttf not found (install fonts-dejavu-core); texts are not drawn\n");
    return false;
  }
  std::string error;
  if (!readRegularFile(m.fontPath, kMaxFontBytes, m.fontBytes, error)) {
    std::fprintf(stderr, "pitcharcade: %s; texts are not drawn\n", error.c_str());
    return false;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "pitcharcade: SDL_ttf: %s\n", TTF_GetError());
    return false;
  }
  m.ok = true;
  return true;
}

std::shared_ptr<Texture> TextRaster::render(std::string_view text, int pixelSize, int wrapWidth, TextAnchor alignment) {
  if (text.empty() || !available()) return nullptr;
  Impl& m = *impl_;
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The text goes last in the key: the fields before it are plain numbers, so a '|' inside the
  // text cannot make two different requests look the same.
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' +
                    std::to_string(static_cast<int>(alignment)) + '|';
  key.append(text);
  auto it = m.cache.find(key);
  if (it != m.cache.end()) {
    it->second.lastUsed = m.frame;
    return it->second.texture;
  }
  TTF_Font* f = m.font(pixelSize);
  if (!f) return nullptr;
  const float h = horizontalFraction(alignment);
  TTF_SetFontWrappedAlign(f, h < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                             : h > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                         : TTF_WRAPPED_ALIGN_CENTER);
  const std::string s(text);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!glyphs) return nullptr;
  auto t = textureFromSurface(glyphs);
  SDL_FreeSurface(glyphs);
  if (!t) return nullptr;
  t->path = "text";
  m.cache[key] = {t, m.frame};
  return t;
}

// The sweep runs on every 30th call only. With `frames` at 120, a picture last used in frame 5
// survives the sweep at 120 (age 115) and goes at 150 (age 145). Whoever still holds the shared
// pointer keeps the texture.
void TextRaster::endFrame(int frames) {
  Impl& m = *impl_;
  ++m.frame;
  if (m.frame % 30 != 0) return;
  std::erase_if(m.cache, [&](const auto& kv) { return m.frame - kv.second.lastUsed > frames; });
}

}  // namespace pa
