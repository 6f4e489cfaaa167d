#pragma once
// Sound through the audio device with SDL2_mixer: one mixer channel per voice, channels
// added on demand up to a fixed number, the oldest voice given up when all are busy.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pa {

class MixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 64;

  // Nullptr with `error` set when no audio device opens.
  static std::unique_ptr<MixerAudioBackend> open(std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool oneShot) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;
  void prepare(const AudioClip& clip) override;
  bool real() const override { return true; }
  int channels() const { return allocated_; }

 private:
  MixerAudioBackend() = default;
  void* chunk(const AudioClip& clip);  // Mix_Chunk*, cached by path
  int freeChannel();

  int allocated_ = 0;
  std::uint64_t serial_ = 0;
  std::vector<std::uint32_t> generation_ = std::vector<std::uint32_t>(kMaxChannels, 0);
  std::vector<std::uint64_t> startedAt_ = std::vector<std::uint64_t>(kMaxChannels, 0);
  std::unordered_map<std::string, void*> chunks_;
};

}  // namespace pa
