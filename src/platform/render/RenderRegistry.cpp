/*
 * Keeps a scene's lists of the components that drawing needs, so that a frame can walk them
 * instead of searching the objects. The constructor fills the lists from what is already active
 * and enabled in the scene. From then on the components' own enable, disable and destroy hooks add
 * and remove them.
 */
#include "platform/render/internal/RenderRegistry.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pa {

RenderRegistry::RenderRegistry(Scene& scene) {
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (MeshRenderer* c : o->getComponents<MeshRenderer>())
      if (c->isActiveAndEnabled()) meshes.add(c);
    for (SpriteRenderer* c : o->getComponents<SpriteRenderer>())
      if (c->isActiveAndEnabled()) sprites.add(c);
    for (BlobShadow* c : o->getComponents<BlobShadow>())
      if (c->isActiveAndEnabled()) shadows.add(c);
    for (ParticleSystem* c : o->getComponents<ParticleSystem>())
      if (c->isActiveAndEnabled()) particles.add(c);
    for (Camera* c : o->getComponents<Camera>())
      if (c->isActiveAndEnabled()) cameras.add(c);
    for (Light* c : o->getComponents<Light>())
      if (c->isActiveAndEnabled()) lights.add(c);
  }
}

}  // namespace pa

namespace pa {

// Enabling goes through renderRegistry(), while the other two hooks just look the registry up and
// do nothing when the scene has none. Both of them remove, so a component can be taken off a list
// it has already left.
#define PA_REGISTERED(Type, list)                                             \
  void Type::onEnable() {                                                     \
    renderRegistry(scene()).list.add(this);                                   \
  }                                                                           \
  void Type::onDisable() {                                                    \
    if (auto* r = scene().findSystem<RenderRegistry>()) r->list.remove(this); \
  }                                                                           \
  void Type::onDestroy() {                                                    \
    if (auto* r = scene().findSystem<RenderRegistry>()) r->list.remove(this); \
  }

PA_REGISTERED(MeshRenderer, meshes)
PA_REGISTERED(SpriteRenderer, sprites)
PA_REGISTERED(BlobShadow, shadows)
PA_REGISTERED(ParticleSystem, particles)
PA_REGISTERED(Camera, cameras)
PA_REGISTERED(Light, lights)

#undef PA_REGISTERED

}  // namespace pa
