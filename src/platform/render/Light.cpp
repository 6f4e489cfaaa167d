/*
 * Finds the scene's first enabled light and reads a light's direction from its transform.
 */
#include "platform/render/Light.h"

#include "platform/core/Scene.h"
#include "platform/render/internal/RenderRegistry.h"

namespace pa {

Light* Light::main(const Scene& scene) {
  const RenderRegistry* registry = scene.findSystem<RenderRegistry>();
  // A scene without a registry is searched directly; null means no enabled light.
  for (Light* l : registry ? registry->lights.items() : scene.findObjectsOfType<Light>()) {
    if (l->enabled()) return l;
  }
  return nullptr;
}

vec3 Light::direction() const {
  return transform().forward();
}

}  // namespace pa
