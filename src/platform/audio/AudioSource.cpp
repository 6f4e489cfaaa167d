#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioLevels.h"
#include "platform/core/Engine.h"

namespace pa {

void AudioSource::setVolume(float volume) {
  volume_ = clampVolume(volume);
  if (voice_ != 0) audioBackend(engine()).setVolume(voice_, volume_ * AudioLevels::gainIn(engine(), loop));
}

namespace {
void reportSound(Engine& engine, const AudioClip& clip) {
  if (engine.events().active()) engine.events().emit("sound", {{"clip", clip.name()}});
}
}  // namespace

void AudioSource::play() {
  AudioBackend& backend = audioBackend(engine());
  if (voice_ != 0) backend.stop(voice_);
  sounding_ = clip && loop;
  const bool heard = clip && !AudioLevels::silencedIn(engine());
  voice_ = heard ? backend.play(clip, volume_ * AudioLevels::gainIn(engine(), loop), loop, false) : 0;
  if (clip) reportSound(engine(), *clip);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (AudioLevels::silencedIn(engine())) {
    reportSound(engine(), *oneShot);
    return;
  }
  AudioBackend& backend = audioBackend(engine());
  // Forget the one-shots that have ended so the list stays as short as what sounds.
  std::erase_if(oneShots_, [&](VoiceId v) { return !backend.isPlaying(v); });
  const float v = clampVolume(volume_ * volumeScale) * AudioLevels::gainIn(engine(), false);
  if (VoiceId id = backend.play(oneShot, v, false, true)) oneShots_.push_back(id);
  reportSound(engine(), *oneShot);
}

void AudioSource::stop() {
  AudioBackend& backend = audioBackend(engine());
  if (voice_ != 0) backend.stop(voice_);
  voice_ = 0;
  sounding_ = false;
  for (VoiceId v : oneShots_) backend.stop(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && audioBackend(engine()).isPlaying(voice_);
}

void AudioSource::hush() {
  const bool sounding = sounding_;
  stop();
  sounding_ = sounding;
}

void AudioSource::settle() {
  AudioBackend& backend = audioBackend(engine());
  // Their voices were stopped before the jump, or ended long ago.
  oneShots_.clear();
  const bool wanted = sounding_ && loop && clip;
  if (wanted && voice_ != 0 && backend.isPlaying(voice_)) return;
  if (voice_ != 0) backend.stop(voice_);
  voice_ = 0;
  if (wanted && enabled() && gameObject().activeInHierarchy()) play();
}

// Each time the source goes live, as a source that starts disabled must not sound until it is
// enabled.
void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
}

// A source that never went live (disabled, yet played by hand) gets no onDisable.
void AudioSource::onDestroy() {
  if (voice_ != 0 || !oneShots_.empty()) stop();
}

}  // namespace pa
