/*
 * Keeps two lists: plays_ logs each accepted request, while voices_ holds the state that isPlaying
 * and sounding check against the clock. Voices are appended and never removed, so ids keep their
 * meaning even after clear(), which empties only plays_.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace pa {

VoiceId NullAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) {
  if (!clip) return 0;
  const double now = time_.time();
  plays_.push_back({clip->name(), clampVolume(volume), now, loop, oneShot});
  voices_.push_back({clip->name(), now + clip->length(), loop, false});
  // The size after the push is the new index plus one: the first voice is 1, leaving 0 for a null
  // clip.
  return voices_.size();
}

void NullAudioBackend::stop(VoiceId voice) {
  if (voice > 0 && voice <= voices_.size()) voices_[voice - 1].stopped = true;
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
  if (voice == 0 || voice > voices_.size()) return false;
  const Voice& v = voices_[voice - 1];
  // A clip of length 2 started at 5 no longer plays at exactly 7.
  return !v.stopped && (v.loop || time_.time() < v.end);
}

void NullAudioBackend::setVolume(VoiceId, float) {}

std::vector<std::string> NullAudioBackend::sounding() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (isPlaying(i + 1)) out.push_back(voices_[i].clip);
  }
  return out;
}

int NullAudioBackend::count(const std::string& clip) const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.clip == clip; }));
}

}  // namespace pa
