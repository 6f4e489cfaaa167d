#pragma once
// Small helpers the scene builders share.
#include <memory>

#include "platform/render/Material.h"

namespace pa {

// A plain material of one colour ("Mobile/Diffuse" unless another shader is named).
inline std::shared_ptr<Material> colourMaterial(const vec4& colour, const char* shader = "Mobile/Diffuse") {
  auto m = std::make_shared<Material>(shader);
  m->setColor("_Color", colour);
  return m;
}

}  // namespace pa
