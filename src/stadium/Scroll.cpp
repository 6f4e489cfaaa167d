/*
 * Writes a running texture offset, which keeps advancing even without a material.
 */
#include "stadium/Scroll.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace pa {

void Scroll::update() {
  if (_mat) _mat->setTextureOffset("_MainTex", {scroll, 0.0f});
  scroll -= time().deltaTime() * speed;
}

}  // namespace pa
