// The sound reader on any bytes as a file: it refuses it or tells a finite, non-negative length.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                                  "/pa-fuzz-sound-" + std::to_string(::getpid()) + ".wav";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  if (auto clip = pa::AudioClip::load(path, error)) {
    if (!std::isfinite(clip->length()) || clip->length() < 0.0f || clip->sampleRate() <= 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
