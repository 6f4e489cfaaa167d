#pragma once
// A place sounds come from: a clip with a volume, played, looped or stopped, plus one-shots
// that overlap freely. isPlaying() follows the source's own clip only, not its one-shots.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace pa {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays the clip whenever the source is enabled

  float volume() const { return volume_; }
  // Clamped to 0..1 (not a number: 0); a clip already playing follows at once.
  void setVolume(float volume);

  // Starts the clip from the beginning, cutting off the one this source was playing.
  void play();
  // Plays `clip` once at volume() x `volumeScale` (clamped to 1) over whatever plays.
  void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Silences the source, its one-shots included.
  void stop();
  bool isPlaying() const;
  // Stops what it plays as a jump leaves the moment: a looping clip it played is still meant to
  // sound (settle starts it again).
  void hush();
  // After a stretch played silenced and a snapshot put back (a replay's jump): the voices it
  // names belong to another moment and are let go; a looping clip meant to sound now starts
  // again, anything else stays quiet.
  void settle();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  float volume_ = 1.0f;
  VoiceId voice_ = 0;
  bool sounding_ = false;  // its looping clip was played and not stopped
  std::vector<VoiceId> oneShots_;
};

}  // namespace pa
