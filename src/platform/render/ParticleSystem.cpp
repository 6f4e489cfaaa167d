#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace pa {

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  if (!playing_) {
    playing_ = true;
    playTime_ = 0.0f;
    emitted_ = 0.0f;
  }
  if (burst > 0 && engine().picturesDrawn()) emit(burst);
}

void ParticleSystem::stop() {
  playing_ = false;
}

void ParticleSystem::emit(int count) {
  Random& rng = engine().effectsRandom();
  const vec3 origin = transform().position();
  vec3 axis = transform().transformDirection(direction);
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : kUp;
  // Two axes across the emission axis for picking a direction inside the cone.
  const vec3 helper = std::abs(axis.y) < 0.9f ? kUp : kRight;
  const vec3 u = glm::normalize(glm::cross(helper, axis));
  const vec3 v = glm::cross(axis, u);
  const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    const float cosT = rng.range(cosMax, 1.0f);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = rng.range(0.0f, 6.2831853f);
    const vec3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.lifetime = std::max(1e-3f, lifetime);
    particles_.push_back(p);
  }
}

void ParticleSystem::update() {
  // With no picture drawn a looping effect with nothing out has nothing to do: it never ends and
  // emits nothing.
  if (particles_.empty() && (!playing_ || (looping && !engine().picturesDrawn()))) return;
  const float dt = time().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = startSize + (endSize - startSize) * t;
    p.color = glm::mix(startColor, endColor, t);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  playTime_ += dt;
  emitted_ += emissionRate * dt;
  const int n = static_cast<int>(emitted_);
  emitted_ -= static_cast<float>(n);
  // With no picture drawn nobody sees the particles: the effect only keeps its time.
  if (n > 0 && engine().picturesDrawn()) emit(n);
  if (!looping && playTime_ >= duration) playing_ = false;
}

}  // namespace pa
