#pragma once
// Plays nothing and records every play with its clip, volume and the scaled time it started,
// so tests can assert on what the game sounded. A voice counts as playing until its clip's
// length has passed on the engine's scaled clock (a loop until it is stopped).
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pa {

class Time;

class NullAudioBackend : public AudioBackend {
 public:
  struct Play {
    std::string clip;
    float volume = 1.0f;
    double time = 0.0;
    bool loop = false;
    bool oneShot = false;
  };

  explicit NullAudioBackend(const Time& time) : time_(time) {}

  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;

  const std::vector<Play>& plays() const { return plays_; }
  int count(const std::string& clip) const;
  // The clips of the voices that play now, in the order they started.
  std::vector<std::string> sounding() const;
  void clear() { plays_.clear(); }

 private:
  struct Voice {
    std::string clip;
    double end = 0.0;
    bool loop = false;
    bool stopped = false;
  };
  const Time& time_;
  std::vector<Play> plays_;
  std::vector<Voice> voices_;  // voice id - 1
};

}  // namespace pa
