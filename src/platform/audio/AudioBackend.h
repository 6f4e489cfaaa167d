#pragma once
// Where sounds go: an engine service (`engine.services().get<AudioBackend>()`). The mixer
// backend plays through the audio device; the null backend plays nothing and records every
// play, for tests and headless runs. Components reach it through audioBackend(engine), which
// puts a null backend in place when the application installed none.
#include <cstdint>
#include <memory>

namespace pa {

class AudioClip;
class Engine;

using VoiceId = std::uint64_t;  // 0: nothing plays

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Volume 0..1. A one-shot is a fire-and-forget play of a source (recorded as such).
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // Decodes the clip ahead of its first play so that play does not stall a frame.
  virtual void prepare(const AudioClip& /*clip*/) {}
  virtual bool real() const { return false; }
};

// A volume brought into 0..1; one that is not a finite number counts as silence.
float clampVolume(float volume);

// The engine's backend; creates and installs a null backend on first use when none is set.
AudioBackend& audioBackend(Engine& engine);

// Called once by the application: the mixer backend, or the null backend when `headless` or
// when no audio device opens (one line on stderr says so).
AudioBackend& installAudio(Engine& engine, bool headless);

}  // namespace pa
