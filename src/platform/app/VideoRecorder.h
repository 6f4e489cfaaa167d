#pragma once
// --record-video: every frame of the run, as the window (or the offscreen surface of a headless
// run) draws it, goes into an MP4 file at 1280x720 and 60 pictures a second, one picture per
// 1/60 s tick. A progress line on stderr counts the pictures written. Where the game stands
// (time scale 0: paused; or reading no input: a card up) only the first kRecordStandingKept
// pictures are kept, with a pause mark on them, and the rest is left out. The file is written
// under a temporary name (PATH.part) and takes its own name once finished, so a killed run
// leaves nothing that looks like a video; a write that fails stops the run and removes it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/video/VideoEncoder.h"

namespace pa {

inline constexpr int kRecordWidth = 1280;
inline constexpr int kRecordHeight = 720;
inline constexpr int kRecordFps = 60;  // one picture per tick
// Good enough to share a goal at a few megabits a second, and fast enough to keep up with a
// windowed run on two cores.
inline constexpr int kRecordCrf = 23;
inline constexpr const char* kRecordPreset = "veryfast";
inline constexpr std::int64_t kRecordMpeg4BitRate = 6'000'000;
// Pictures kept of a stretch where the game stands: a moment to see it paused.
inline constexpr std::int64_t kRecordStandingKept = 45;
// How often (pictures) the progress line is written again.
inline constexpr std::int64_t kRecordProgressEvery = 15;

// Why a video cannot be written at `path` (a missing or unwritable folder, a folder in its
// place), or empty when it can; nothing is created.
std::string checkVideoPath(const std::string& path);

class VideoRecorder : public EngineSystem {
 public:
  // `total`: how many frames the run will have, when that is known (for the progress line).
  VideoRecorder(Engine& engine, WindowSystem& window, std::string path, std::optional<std::int64_t> total,
                std::string label, std::FILE* progress = stderr);

  bool open(std::string& error);
  // The pause mark over a picture of a game that stands.
  void overlayGui(Scene&) override;
  // After the window's GUI pass: the picture of this tick, before a pending scene load.
  void endGui(Scene&) override;
  // Ends the file and the progress line; false (and the file removed) when a picture or the
  // file's end was not written.
  bool finish(std::string& error);
  std::int64_t framesWritten() const { return frames_; }

 private:
  void showProgress();

  Engine& engine_;
  WindowSystem& window_;
  std::string path_;
  std::string partPath_;  // where it is written until finished
  std::optional<std::int64_t> total_;
  std::string label_;
  std::FILE* progress_;
  std::unique_ptr<VideoEncoder> encoder_ = std::make_unique<VideoEncoder>();
  bool open_ = false;
  std::string error_;  // the first failure; recording stops there
  std::int64_t frames_ = 0;
  std::int64_t standing_ = 0;      // pictures in a row of a game that stands
  std::int64_t shown_ = 0;         // the count the progress line shows
  std::size_t progressWidth_ = 0;  // characters of the progress line on the terminal
};

}  // namespace pa
