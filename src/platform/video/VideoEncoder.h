#pragma once
// Writes RGBA pictures (rows from the top) as an MP4 file with FFmpeg: H.264 where the
// library has it, MPEG-4 part 2 otherwise. Used by the tools that record clips and by tests
// that need a clip to play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pa {

struct VideoEncoderOptions {
  int width = 0;
  int height = 0;
  int fps = 25;
  // H.264 constant quality (lower is better and bigger); MPEG-4 uses `bitRate` instead.
  int crf = 28;
  std::int64_t bitRate = 1'000'000;
  bool preferH264 = true;
  // x264's speed for its quality: slower packs the same picture into fewer bytes.
  std::string preset = "slow";
  // The index goes to the front of the file, so a player can start before it has it all.
  bool fastStart = false;
};

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  bool open(const std::string& path, const VideoEncoderOptions& options, std::string& error);
  // One picture of exactly width * height * 4 bytes.
  bool add(const std::vector<std::uint8_t>& rgba, std::string& error);
  // One picture of another size, scaled to the video's.
  bool add(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& error);
  // Flushes the encoder and closes the file; false when any of it did not reach the file.
  bool finish(std::string& error);
  const std::string& codecName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pa
