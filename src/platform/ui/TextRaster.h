#pragma once
// Turns strings into pictures with DejaVu Sans (SDL_ttf): white glyphs whose alpha is the
// coverage, tinted when drawn. Results are cached by text, pixel size, wrap width and
// alignment and dropped when unused for a while.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"
#include "platform/ui/TextAnchor.h"

namespace pa {

class TextRaster {
 public:
  TextRaster();
  ~TextRaster();
  TextRaster(const TextRaster&) = delete;
  TextRaster& operator=(const TextRaster&) = delete;

  // False (with a message once) when no font file can be found.
  bool available();
  // Null for empty text or without a font. `wrapWidth` 0 breaks only at newlines.
  std::shared_ptr<Texture> render(std::string_view text, int pixelSize, int wrapWidth, TextAnchor alignment);
  // Forgets pictures not asked for in the last `frames` calls of endFrame().
  void endFrame(int frames = 120);

  static std::string findFont();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pa
