/*
 * Reaches the engine's shared AudioLevels: of() creates it on demand, while the queries only look
 * and use defaults.
 */
#include "platform/audio/AudioLevels.h"

#include <memory>

#include "platform/core/Engine.h"

namespace pa {

AudioLevels& AudioLevels::of(Engine& engine) {
  if (AudioLevels* l = engine.services().get<AudioLevels>()) return *l;
  auto l = std::make_shared<AudioLevels>();
  // The services must hold the object too, or the returned reference would dangle.
  engine.services().set<AudioLevels>(l);
  return *l;
}

float AudioLevels::gainIn(Engine& engine, bool looping) {
  const AudioLevels* l = engine.services().get<AudioLevels>();
  return l ? l->gain(looping) : 1.0f;
}

bool AudioLevels::silencedIn(Engine& engine) {
  const AudioLevels* l = engine.services().get<AudioLevels>();
  return l && l->silenced;
}

}  // namespace pa
