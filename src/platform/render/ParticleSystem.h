#pragma once
// A particle effect (dust under running feet, sparks on a team change): emits from the
// object's position into a cone around a direction of its own, simulates on the CPU in
// update() with the engine's effects numbers (not the game's), and leaves a read-only list of
// live particles that the renderer draws as camera-facing quads. Particles live in world space,
// so a moving emitter leaves a trail. In a run that draws no pictures nothing is emitted.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

class ParticleSystem : public Component {
 public:
  struct Particle {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    float size = 0.0f;
    vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  float emissionRate = 10.0f;  // particles per second while playing
  int burst = 0;               // particles emitted at once by play()
  float lifetime = 1.0f;       // seconds
  float startSpeed = 1.0f;     // units per second
  float startSize = 0.2f;
  float endSize = 0.2f;  // size at the end of life
  vec4 startColor{1.0f};
  vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour over life, linear
  vec3 direction = kUp;                   // emission axis in the object's frame
  float spreadAngle = 25.0f;              // half-angle of the emission cone, degrees
  vec3 gravity{0.0f};
  bool looping = true;
  float duration = 1.0f;  // seconds of emission when not looping
  bool playOnAwake = true;
  int maxParticles = 256;

  void play();
  // Stops emitting; the particles out already live out their lives.
  void stop();
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Join and leave the scene's render registry.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void awake() override;
  void update() override;

 private:
  void emit(int count);
  bool playing_ = false;
  float emitted_ = 0.0f;  // fractional particles owed by the emission rate
  float playTime_ = 0.0f;
  std::vector<Particle> particles_;
};

}  // namespace pa
