#pragma once
// Private to the renderer: reaches the particle systems when the particle component is part
// of the build, without tying the renderer to the details of its interface.
#include <utility>

#include "platform/core/Scene.h"
#include "platform/math/Math.h"

#if __has_include("platform/render/ParticleSystem.h")
#include "platform/render/ParticleSystem.h"
#define PA_RENDER_PARTICLES 1
#endif

namespace pa::particle_hook {

// Calls fn(const Component&) for every enabled particle system of the scene.
template <class Fn>
void forEachSystem(const Scene& scene, Fn&& fn) {
#ifdef PA_RENDER_PARTICLES
  for (auto* ps : scene.findObjectsOfType<ParticleSystem>()) {
    if (ps->enabled()) fn(static_cast<const Component&>(*ps));
  }
#else
  (void)scene;
  (void)fn;
#endif
}

// Calls fn(position, size, colour) for every live particle of a system found above.
template <class Fn>
void forEachParticle(const Component& c, Fn&& fn) {
#ifdef PA_RENDER_PARTICLES
  const auto& ps = static_cast<const ParticleSystem&>(c);
  auto emit = [&](const auto& list) {
    for (const auto& p : list) fn(vec3(p.position), static_cast<float>(p.size), vec4(p.color));
  };
  if constexpr (requires { ps.particles(); }) {
    emit(ps.particles());
  } else if constexpr (requires { ps.liveParticles(); }) {
    emit(ps.liveParticles());
  } else if constexpr (requires { ps.particles; }) {
    emit(ps.particles);
  }
#else
  (void)c;
  (void)fn;
#endif
}

}  // namespace pa::particle_hook
