/*
 * Turns a sprite's pixel size into local units: a 200 by 50 rect gives 2 by 0.5.
 */
#include "platform/render/SpriteRenderer.h"

namespace pa {

vec2 SpriteRenderer::size() const {
  if (!sprite || !sprite->texture) return vec2(0.0f);
  const vec4& r = sprite->rect;
  // One side at zero or below is enough to select the whole texture.
  const bool whole = r.z <= 0.0f || r.w <= 0.0f;
  const float w = whole ? static_cast<float>(sprite->texture->width) : r.z;
  const float h = whole ? static_cast<float>(sprite->texture->height) : r.w;
  return vec2(w, h) / kPixelsPerUnit;
}

}  // namespace pa
