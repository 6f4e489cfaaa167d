#pragma once
// A picture in memory (RGBA, rows from the top). The renderer uploads it on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace pa {

struct Texture {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
  std::uint64_t version = 0;       // bump after editing pixels so the GPU copy is refreshed
  bool pixelsPending = false;      // the pixels are still in the file at `path` (fillPixels)
  // False: never given mip levels, also on a mesh (a video's pictures, changing every frame,
  // shown about their own size).
  bool mipmaps = true;
};

// A rectangle of a texture (pixels, origin top left), as canvas images and sprite renderers use.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  vec4 rect{0.0f};  // x, y, width, height; zero size means the whole texture
};

}  // namespace pa
