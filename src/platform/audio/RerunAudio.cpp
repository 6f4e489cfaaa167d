/*
 * Wraps another backend and tracks lasting voices by the tick that started them. After a rollback,
 * rewind moves the voices taken back to orphans_, play reclaims them during the rerun, and settle
 * must come after it, since it stops whatever is still there.
 */
#include "platform/audio/RerunAudio.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace pa {

VoiceId RerunAudio::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) {
  if (engine_.rerunning()) {
    if (oneShot) {
      ++muted_;
      return 0;
    }
    // The same clip again: the sound that went on meanwhile is the one the tick starts.
    auto it = std::find_if(orphans_.begin(), orphans_.end(), [&](const Lasting& l) { return l.clip == clip; });
    // If the first match has already ended, a new voice starts and the orphan waits for settle.
    if (it != orphans_.end() && inner_->isPlaying(it->voice)) {
      const VoiceId voice = it->voice;
      orphans_.erase(it);
      inner_->setVolume(voice, volume);
      lasting_.push_back({voice, clip, tick_});
      return voice;
    }
  }
  const VoiceId voice = inner_->play(clip, volume, loop, oneShot);
  if (voice != 0 && !oneShot) lasting_.push_back({voice, clip, tick_});
  return voice;
}

void RerunAudio::rewind(std::int64_t tick) {
  // With tick 10, sounds of tick 10 stay and those of 11 become orphans, both in start order.
  const auto from =
      std::stable_partition(lasting_.begin(), lasting_.end(), [&](const Lasting& l) { return l.tick <= tick; });
  orphans_.insert(orphans_.end(), from, lasting_.end());
  lasting_.erase(from, lasting_.end());
}

void RerunAudio::settle() {
  for (const Lasting& l : orphans_) inner_->stop(l.voice);
  orphans_.clear();
}

void RerunAudio::confirm(std::int64_t tick) {
  std::erase_if(lasting_, [&](const Lasting& l) { return l.tick <= tick; });
}

}  // namespace pa
