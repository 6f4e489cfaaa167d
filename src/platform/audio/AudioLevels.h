#pragma once
// The player's sound levels (an engine service): music, which is every looping sound (the
// crowd's beds), and effects, every other sound, each 0..1, and mute. Every AudioSource plays
// at its own volume times its level; a change reaches every sound that starts after it.
#include "platform/audio/AudioBackend.h"

namespace pa {

class AudioLevels {
 public:
  static AudioLevels& of(Engine& engine);
  // 1 when nobody set any level.
  static float gainIn(Engine& engine, bool looping);

  float music = 1.0f;
  float effects = 1.0f;
  bool mute = false;
  // For a stretch of play nobody hears (a watched replay's jump): sources play nothing meanwhile
  // and settle afterwards (AudioSource::settle). Never stored.
  bool silenced = false;
  static bool silencedIn(Engine& engine);
  float gain(bool looping) const { return mute ? 0.0f : clampVolume(looping ? music : effects); }
};

}  // namespace pa
