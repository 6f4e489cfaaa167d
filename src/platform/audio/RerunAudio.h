#pragma once
// Stands in for the audio backend while a rollback match plays: ticks played again after a
// rollback start no one-shot (it sounded the first time, or its moment has passed), and a
// lasting sound (a loop, a clip played on a source) started in the ticks a rollback takes back
// is picked up again if the ticks played again start the same clip, or stopped once they have
// all run, so nothing is left sounding that the match no longer has.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pa {

class Engine;

class RerunAudio : public AudioBackend {
 public:
  RerunAudio(Engine& engine, std::shared_ptr<AudioBackend> inner) : engine_(engine), inner_(std::move(inner)) {}

  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) override;
  void stop(VoiceId voice) override { inner_->stop(voice); }
  bool isPlaying(VoiceId voice) const override { return inner_->isPlaying(voice); }
  void setVolume(VoiceId voice, float volume) override { inner_->setVolume(voice, volume); }
  void prepare(const AudioClip& clip) override { inner_->prepare(clip); }
  bool real() const override { return inner_->real(); }

  const std::shared_ptr<AudioBackend>& inner() const { return inner_; }
  // The tick that plays now (plays are noted with it).
  void setTick(std::int64_t tick) { tick_ = tick; }
  // The ticks after `tick` are taken back: their lasting sounds wait to be picked up.
  void rewind(std::int64_t tick);
  // The ticks played again have all run: what was not picked up stops.
  void settle();
  // Ticks up to `tick` are sure: their sounds are no longer noted.
  void confirm(std::int64_t tick);
  // How many one-shots ticks played again did not start (tests).
  std::int64_t muted() const { return muted_; }

 private:
  struct Lasting {
    VoiceId voice = 0;
    std::shared_ptr<const AudioClip> clip;
    std::int64_t tick = 0;
  };
  Engine& engine_;
  std::shared_ptr<AudioBackend> inner_;
  std::int64_t tick_ = 0;
  std::vector<Lasting> lasting_;  // lasting sounds of ticks not yet sure, in start order
  std::vector<Lasting> orphans_;  // those of ticks taken back
  std::int64_t muted_ = 0;
};

}  // namespace pa
