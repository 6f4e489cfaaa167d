/*
 * Adds up the mark's age and rewrites the material's alpha from it, leaving the colour alone.
 */
#include "presentation/SkidMarkFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace pa {

void SkidMarkFade::start() {
  paint();
}

void SkidMarkFade::update() {
  age_ += time().deltaTime();
  paint();
}

void SkidMarkFade::paint() {
  if (!material) return;
  const float share = lifetime > 0.0f ? age_ / lifetime : 1.0f;
  // For a 10 s life, strength is 1 until 4 s, 0.5 at 7 s and 0 at 10 s.
  const float strength = std::clamp(1.0f - (share - kHoldShare) / (1.0f - kHoldShare), 0.0f, 1.0f);
  vec4 c = material->getColor();
  c.w = opacity * strength;
  material->setColor(c);
}

}  // namespace pa
