/*
 * Builds clips that describe a sound without holding its samples: load() takes rate, channels and
 * length from the file's header, and make() takes a name and a length as given.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>

#include "platform/resources/FileRead.h"

namespace pa {

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string& error) {
  std::string why;
  const int fd = openRegularFile(path, why);
  if (fd < 0) {
    error = path + ": cannot open (" + why + ")";
    return nullptr;
  }
  // libsndfile reads the header (WAV, Ogg Vorbis and the rest it knows); the descriptor stays ours.
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (!file) {
    // With no handle to ask, sf_strerror(nullptr) tells why the last open failed.
    error = path + ": not a sound file (" + sf_strerror(nullptr) + ")";
    ::close(fd);
    return nullptr;
  }
  sf_close(file);
  ::close(fd);
  // The mask leaves the container type and drops the sample encoding.
  const int type = info.format & SF_FORMAT_TYPEMASK;
  const bool known = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_OGG;
  if (!known || info.samplerate <= 0 || info.channels <= 0 || info.frames < 0) {
    error = path + ": not a WAV or OGG Vorbis file";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate_ = info.samplerate;
  clip->channels_ = info.channels;
  // 88200 frames at 44100 a second give 2 seconds.
  const double seconds = static_cast<double>(info.frames) / info.samplerate;
  clip->length_ = std::isfinite(seconds) ? static_cast<float>(seconds) : 0.0f;
  clip->path_ = path;
  const auto slash = path.find_last_of('/');
  const auto base = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = path.find_last_of('.');
  // A dot before base belongs to a folder: /a.b/kick gives kick, and /a.b/kick.ogg gives kick too.
  clip->name_ = path.substr(base, dot == std::string::npos || dot < base ? std::string::npos : dot - base);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  // Negative, infinite and NaN lengths become 0.
  clip->length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
  return clip;
}

}  // namespace pa
