#include "platform/render/Light.h"

#include "platform/core/Scene.h"

namespace pa {

Light* Light::main(const Scene& scene) {
  for (Light* l : scene.findObjectsOfType<Light>()) {
    if (l->enabled()) return l;
  }
  return nullptr;
}

vec3 Light::direction() const { return transform().forward(); }

}  // namespace pa
