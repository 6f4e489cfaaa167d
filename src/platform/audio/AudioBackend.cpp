/*
 * Keeps the engine's sound output in its services under the AudioBackend type: installAudio
 * chooses the mixer or the null backend, and audioBackend looks the choice up, filling an empty
 * slot.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/internal/MixerAudioBackend.h"
#include "platform/core/Engine.h"

namespace pa {

float clampVolume(float volume) {
  // std::clamp alone would let a NaN through; infinity also becomes 0 here, not 1.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

AudioBackend& audioBackend(Engine& engine) {
  if (AudioBackend* b = engine.services().get<AudioBackend>()) return *b;
  engine.services().set<AudioBackend>(std::make_shared<NullAudioBackend>(engine.time()));
  return *engine.services().get<AudioBackend>();
}

AudioBackend& installAudio(Engine& engine, bool headless) {
  if (!headless) {
    std::string error;
    if (auto mixer = MixerAudioBackend::open(error)) {
      // Stored under the base type, because audioBackend looks up AudioBackend and not the mixer's
      // own class.
      engine.services().set<AudioBackend>(std::shared_ptr<AudioBackend>(std::move(mixer)));
      return *engine.services().get<AudioBackend>();
    }
    std::fprintf(stderr, "audio: no device (%s); sound is off\n", error.c_str());
  }
  engine.services().set<AudioBackend>(std::make_shared<NullAudioBackend>(engine.time()));
  return *engine.services().get<AudioBackend>();
}

}  // namespace pa
