#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace pa {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// RIFF/WAVE: the "fmt " chunk gives channels, rate and bytes per second, "data" the size.
bool readWav(const std::vector<unsigned char>& f, int& rate, int& channels, float& length) {
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= f.size()) {
    const std::uint32_t size = le32(f.data() + at + 4);
    const unsigned char* body = f.data() + at + 8;
    const std::size_t avail = f.size() - at - 8;
    if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && avail >= 16) {
      channels = le16(body + 2);
      rate = static_cast<int>(le32(body + 4));
      byteRate = le32(body + 8);
    } else if (std::memcmp(f.data() + at, "data", 4) == 0) {
      if (byteRate == 0) return false;
      // A streamed file may claim more data than it holds.
      const std::size_t bytes = std::min<std::size_t>(size, avail);
      length = static_cast<float>(static_cast<double>(bytes) / byteRate);
      return true;
    }
    at += 8 + size + (size & 1u);
  }
  return false;
}

// Ogg Vorbis: the identification header in the first page gives channels and rate, the
// granule position of the last page the number of samples.
bool readOgg(const std::vector<unsigned char>& f, int& rate, int& channels, float& length) {
  if (f.size() < 28 || std::memcmp(f.data(), "OggS", 4) != 0) return false;
  const std::size_t segments = f[26];
  const std::size_t packet = 27 + segments;
  if (f.size() < packet + 16 || f[packet] != 1 || std::memcmp(f.data() + packet + 1, "vorbis", 6) != 0) return false;
  channels = f[packet + 11];
  rate = static_cast<int>(le32(f.data() + packet + 12));
  if (rate <= 0) return false;
  for (std::size_t at = f.size() - 14; at > 0; --at) {
    if (std::memcmp(f.data() + at, "OggS", 4) == 0) {
      const std::uint64_t granule =
          static_cast<std::uint64_t>(le32(f.data() + at + 6)) | static_cast<std::uint64_t>(le32(f.data() + at + 10)) << 32;
      // -1 marks a page on which no packet ends: it says nothing about the length.
      if (granule == ~std::uint64_t{0}) continue;
      length = static_cast<float>(static_cast<double>(granule) / rate);
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return nullptr;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = std::make_shared<AudioClip>();
  if (!readWav(bytes, clip->sampleRate_, clip->channels_, clip->length_) &&
      !readOgg(bytes, clip->sampleRate_, clip->channels_, clip->length_)) {
    error = path + ": not a WAV or OGG Vorbis file";
    return nullptr;
  }
  clip->path_ = path;
  const auto slash = path.find_last_of('/');
  const auto base = slash == std::string::npos ? 0 : slash + 1;
  clip->name_ = path.substr(base, path.find_last_of('.') == std::string::npos || path.find_last_of('.') < base
                                      ? std::string::npos
                                      : path.find_last_of('.') - base);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
  return clip;
}

}  // namespace pa
