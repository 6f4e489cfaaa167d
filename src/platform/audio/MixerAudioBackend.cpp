#include "platform/audio/internal/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"

namespace pa {

namespace {

// Mix_ChannelFinished takes a plain function and calls it on the audio thread (or inside
// Mix_HaltChannel on ours), so the busy flags it clears live here, as atomics and nothing else.
std::array<std::atomic<bool>, MixerAudioBackend::kMaxChannels> g_busy{};

void channelFinished(int channel) {
  if (channel >= 0 && channel < MixerAudioBackend::kMaxChannels) g_busy[static_cast<std::size_t>(channel)].store(false);
}

VoiceId makeVoice(int channel, std::uint32_t generation) {
  return (static_cast<VoiceId>(generation) << 8) | static_cast<VoiceId>(channel);
}

int mixVolume(float v) {
  return static_cast<int>(clampVolume(v) * MIX_MAX_VOLUME + 0.5f);
}

// Whether the kernel knows a sound card. Without one, SDL's ALSA driver still "opens" and
// alsa-lib then prints a screenful of configuration errors before failing.
bool soundCardPresent() {
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return false;
  std::string first;
  std::getline(cards, first);
  return !first.empty() && first.find("no soundcards") == std::string::npos;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
  // A driver the user chose is tried as chosen; otherwise skip ALSA when there is no card,
  // so a machine without sound gets one clear line from us and nothing from the libraries.
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if ((!chosen || !*chosen) && !soundCardPresent()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  for (auto& busy : g_busy) busy.store(false);
  b->allocated_ = Mix_AllocateChannels(kInitialChannels);
  Mix_ChannelFinished(channelFinished);
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* MixerAudioBackend::chunk(const AudioClip& clip) {
  if (clip.path().empty()) return nullptr;
  auto it = chunks_.find(clip.path());
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(clip.path().c_str());
  if (!c) SDL_Log("audio: %s: %s", clip.path().c_str(), Mix_GetError());
  chunks_.emplace(clip.path(), c);  // a failure is remembered too, so it is reported once
  return c;
}

void MixerAudioBackend::prepare(const AudioClip& clip) {
  chunk(clip);
}

int MixerAudioBackend::freeChannel() {
  for (int c = 0; c < allocated_; ++c) {
    if (!g_busy[static_cast<std::size_t>(c)].load()) return c;
  }
  if (allocated_ < kMaxChannels) {
    const int c = allocated_;
    allocated_ = Mix_AllocateChannels(std::min(kMaxChannels, allocated_ * 2));
    return c < allocated_ ? c : -1;
  }
  // Every channel busy: the voice that started first gives way.
  int oldest = 0;
  for (int c = 1; c < allocated_; ++c) {
    if (startedAt_[static_cast<std::size_t>(c)] < startedAt_[static_cast<std::size_t>(oldest)]) oldest = c;
  }
  Mix_HaltChannel(oldest);
  g_busy[static_cast<std::size_t>(oldest)].store(false);
  return oldest;
}

VoiceId MixerAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool) {
  if (!clip) return 0;
  auto* c = static_cast<Mix_Chunk*>(chunk(*clip));
  if (!c) return 0;
  const int channel = freeChannel();
  if (channel < 0) return 0;
  const auto idx = static_cast<std::size_t>(channel);
  // Busy before the mixer can finish it: the finished callback only ever clears the flag.
  g_busy[idx].store(true);
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
    g_busy[idx].store(false);
    return 0;
  }
  ++generation_[idx];
  startedAt_[idx] = ++serial_;
  return makeVoice(channel, generation_[idx]);
}

void MixerAudioBackend::stop(VoiceId voice) {
  if (isPlaying(voice)) Mix_HaltChannel(static_cast<int>(voice & 0xffu));
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
  if (voice == 0) return false;
  const auto idx = static_cast<std::size_t>(voice & 0xffu);
  if (idx >= static_cast<std::size_t>(allocated_)) return false;
  return generation_[idx] == static_cast<std::uint32_t>(voice >> 8) && g_busy[idx].load();
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
  if (isPlaying(voice)) Mix_Volume(static_cast<int>(voice & 0xffu), mixVolume(volume));
}

}  // namespace pa
