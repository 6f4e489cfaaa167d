/*
 * Feeds the pictures of a run to a VideoEncoder and looks after the file they go into. open()
 * comes first, overlayGui() and endGui() work while the engine runs, and finish() closes the file
 * and gives it its final name. standing_ links the two callbacks: endGui() counts and overlayGui()
 * reads the count. The first failure is kept in error_, which ends the capture, and finish()
 * reports it.
 */
#include "platform/app/VideoRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/Quote.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"

namespace pa {

namespace fs = std::filesystem;

// The folder is checked before the file, so the message names the first thing in the way. With the
// error_code overloads a path that cannot be examined counts as not there instead of throwing.
std::string checkVideoPath(const std::string& path) {
  const std::string head = "--record-video cannot write " + quoteValue(path) + ": ";
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return head + "it is a folder";
  // A bare name such as "goal.mp4" has no parent path and goes into the working directory.
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::exists(folder, ec)) return head + "there is no folder " + quoteValue(folder.string());
  if (!fs::is_directory(folder, ec)) return head + quoteValue(folder.string()) + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return head + "the folder is not writable";
  // A pipe or a device would block the run or refuse the index written at the end.
  if (fs::exists(p, ec) && !fs::is_regular_file(p, ec)) return head + "it is not a plain file";
  // Renaming over a file needs rights on the folder, not on the file, so a write-protected file is
  // respected only because it is asked for here.
  if (fs::exists(p, ec) && ::access(p.c_str(), W_OK) != 0) return head + "the file is not writable";
  return {};
}

// partPath_ is built from path_, as path has been moved from by then; this relies on path_ being
// declared before it.
VideoRecorder::VideoRecorder(Engine& engine, WindowSystem& window, std::string path, std::optional<std::int64_t> total,
                             std::string label, std::FILE* progress)
    : engine_(engine),
      window_(window),
      path_(std::move(path)),
      partPath_(path_ + ".part"),
      total_(total),
      label_(std::move(label)),
      progress_(progress) {}

bool VideoRecorder::open(std::string& error) {
  VideoEncoderOptions o;
  o.width = kRecordWidth;
  o.height = kRecordHeight;
  o.fps = kRecordFps;
  o.crf = kRecordCrf;
  o.preset = kRecordPreset;
  o.bitRate = kRecordMpeg4BitRate;
  o.fastStart = true;
  std::error_code ec;
  // A failure leaves encoder_ null and open_ false, so the callbacks do nothing. The encoder is
  // not made again: a recorder is opened once.
  if (!encoder_->open(partPath_, o, error)) {
    encoder_.reset();
    fs::remove(partPath_, ec);
    return false;
  }
  open_ = true;
  return true;
}

void VideoRecorder::overlayGui(Scene&) {
  if (!open_ || standing_ == 0) return;
  Gui& gui = Gui::of(engine_);
  if (!gui.active()) return;
  // Two bars, the pause sign every player knows, in the top middle clear of the clock.
  const float scale = Canvas::scaleFactor(Screen::of(engine_).width(), Screen::of(engine_).height());
  const float w = static_cast<float>(Screen::of(engine_).width());
  const float bar = 14.0f * scale, height = 48.0f * scale, top = 70.0f * scale;
  const vec4 tint = gui.color;
  gui.color = vec4(1.0f);
  GuiStyle plate;
  plate.backgroundColor = {0.02f, 0.04f, 0.10f, 0.78f};
  // Measured in bar widths the plate is 5 wide, with the bars starting at -1.5 and +0.5 from the
  // middle: a gap of 1 and a margin of 1 on each side. At scale 1 the plate is 70 by 62.
  gui.label({w / 2.0f - 2.5f * bar, top - 0.5f * bar, 5.0f * bar, height + bar}, "", plate);
  GuiStyle sign;
  sign.backgroundColor = {1.0f, 0.86f, 0.30f, 1.0f};
  gui.label({w / 2.0f - 1.5f * bar, top, bar, height}, "", sign);
  gui.label({w / 2.0f + 0.5f * bar, top, bar, height}, "", sign);
  gui.color = tint;
}

void VideoRecorder::endGui(Scene&) {
  if (!open_ || !error_.empty()) return;
  // A game that stands: a moment of it is kept, the rest left out.
  const bool stands = engine_.time().timeScale() == 0.0f || engine_.input().blocked();
  standing_ = stands ? standing_ + 1 : 0;
  // The 45 pictures kept make 0.75 s of video. From the 46th on nothing is captured, until a
  // moving game sets the count back to 0.
  if (standing_ > kRecordStandingKept) return;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = window_.capture(1, w, h);
  std::string error;
  if (rgba.empty()) {
    error_ = "no picture to record";
  } else if (!encoder_->add(rgba, w, h, error)) {
    error_ = error;
  } else {
    ++frames_;
    if (frames_ % kRecordProgressEvery == 0) showProgress();
    return;
  }
  // The rest of the run would be lost anyway: stop now rather than play on unrecorded.
  engine_.requestQuit();
}

void VideoRecorder::showProgress() {
  // finish() calls this as well: after 100 pictures the line still shows 90 and is brought up to
  // 100, while after 90 it is not written twice.
  if (!progress_ || frames_ == shown_) return;
  shown_ = frames_;
  std::string line = label_ + "recording " + quoteValue(path_) + ": " + std::to_string(frames_);
  if (total_) line += " of " + std::to_string(*total_);
  line += " frames";
  // Remembered so that finish() can blank the whole line when the video fails.
  progressWidth_ = std::max(progressWidth_, line.size());
  std::fprintf(progress_, "\r%s", line.c_str());
  std::fflush(progress_);
}

bool VideoRecorder::finish(std::string& error) {
  if (!open_) {
    error = "the video was not opened";
    return false;
  }
  open_ = false;
  std::string why = error_;
  if (why.empty() && frames_ == 0) why = "no frame was drawn";
  // The encoder is not asked to finish after an earlier failure. Its own reason is kept if it
  // gives one.
  if (why.empty() && !encoder_->finish(why) && why.empty()) why = "the video was not finished";
  encoder_.reset();
  std::error_code ec;
  if (why.empty()) {
    // Takes the place of a file already at path_. Until here the pictures went to partPath_, so a
    // failed run leaves an earlier video as it was.
    fs::rename(partPath_, path_, ec);
    if (ec) why = "it could not take its name (" + ec.message() + ")";
  }
  if (why.empty()) {
    showProgress();
    if (progress_) std::fputc('\n', progress_);
    return true;
  }
  // The caller's one line takes the progress line's place.
  if (progress_ && progressWidth_ > 0) std::fprintf(progress_, "\r%s\r", std::string(progressWidth_, ' ').c_str());
  fs::remove(partPath_, ec);
  error = "video not saved: " + why;
  return false;
}

}  // namespace pa
