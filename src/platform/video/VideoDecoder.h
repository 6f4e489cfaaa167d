#pragma once
// Reads the first video stream of a file with FFmpeg and hands out its frames in order as
// RGBA pictures (rows from the top), each with its time in seconds from the clip's start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pa {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool open(const std::string& path, std::string& error);
  bool isOpen() const;
  int width() const;
  int height() const;
  // Seconds, from the container (0 when it does not say).
  double duration() const;
  // Seconds one picture stands, from the stream's frame rate (0 when it does not say).
  double frameDuration() const;

  // The next frame into `rgba` (width * height * 4 bytes) and its time; false at the end of
  // the stream or on a decoding error (then `error` says which).
  bool next(std::vector<std::uint8_t>& rgba, double& seconds, std::string& error);
  // Back to the first frame.
  bool rewind(std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pa
