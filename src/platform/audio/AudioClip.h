#pragma once
// A sound by path (WAV or OGG Vorbis). The clip knows its length from the file's header, read
// by libsndfile, so the null backend can tell how long it plays; the mixer backend decodes
// the file itself.
#include <memory>
#include <string>

namespace pa {

class AudioClip {
 public:
  // Nullptr with `error` set when the file is missing, no regular file, or not a WAV or OGG
  // Vorbis file.
  static std::shared_ptr<AudioClip> load(const std::string& path, std::string& error);
  // A clip with no file behind it (silent on a real device): tests and generated sounds.
  static std::shared_ptr<AudioClip> make(std::string name, float lengthSeconds);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  float length() const { return length_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
  int sampleRate_ = 0;
  int channels_ = 0;
};

}  // namespace pa
