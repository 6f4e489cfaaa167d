/*
 * Builds the default blob picture in memory, white throughout, with only the alpha shaping the
 * disc.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

namespace pa {

std::shared_ptr<Texture> makeBlobTexture(int size) {
  auto t = std::make_shared<Texture>();
  t->path = "builtin:blob";
  t->width = t->height = std::max(2, size);
  t->rgba.resize(static_cast<std::size_t>(t->width) * t->height * 4);
  // At least 0.5, since the size is at least 2, so the division below is defined.
  const float c = (t->width - 1) * 0.5f;
  for (int y = 0; y < t->height; ++y) {
    for (int x = 0; x < t->width; ++x) {
      const float d = std::hypot(x - c, y - c) / c;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      std::uint8_t* p = &t->rgba[(static_cast<std::size_t>(y) * t->width + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smoothstep eases centre and rim; halfway out, 0.5 gives alpha 128.
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a * a * (3.0f - 2.0f * a)));
    }
  }
  return t;
}

}  // namespace pa
