// Records the title's attract clip: seeded matches of our own engine, drawn offscreen, the
// bot in person 1's seat against the computer, a few seconds from each of three stadiums,
// without the match's HUD (the title's buttons go over the clip), encoded with FFmpeg. Usage: record_attract OUT.mp4
// [--seed N] [--seconds-per-stadium S]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Window.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/video/VideoEncoder.h"
#include "players/AutoPlay.h"
#include "scenes/MatchScreen.h"
#include "scenes/SceneTable.h"

namespace {

// The title's own size, so the clip is shown pixel for pixel and never stretched soft.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 30;
constexpr int kFramesPerPicture = 2;  // the game steps at 60 Hz
// The first seconds of a match are the kick-off walk: skipped.
constexpr int kWarmUpFrames = 60 * 4;
constexpr int kCrf = 34;
const char* const kStadiums[] = {"Stadium1", "Stadium3", "Stadium5"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: record_attract OUT.mp4 [--seed N] [--seconds-per-stadium S]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::uint64_t seed = 7;
  int seconds = 10;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--seconds-per-stadium") seconds = std::atoi(argv[i + 1]);
  }
  pa::Engine engine(seed);
  engine.log().setEcho(false);
  pa::registerScenes(engine);
  pa::AppOptions options;
  options.headless = true;
  std::string error;
  auto window = pa::openWindow(engine, options, error);
  if (!window) {
    std::fprintf(stderr, "record_attract: no offscreen surface: %s\n", error.c_str());
    return 1;
  }
  engine.addSystem(window);
  pa::installAudio(engine, true);
  engine.addSystem(std::make_shared<pa::AutoPlay>(engine, seed));
  pa::Screen::of(engine).setResolution(kWidth, kHeight, false);

  pa::VideoEncoder encoder;
  pa::VideoEncoderOptions vo;
  vo.width = kWidth;
  vo.height = kHeight;
  vo.fps = kFps;
  vo.crf = kCrf;
  if (!encoder.open(out, vo, error)) {
    std::fprintf(stderr, "record_attract: %s\n", error.c_str());
    return 1;
  }
  constexpr float kDt = 1.0f / 60.0f;
  for (const char* stadium : kStadiums) {
    engine.loadSceneNow(stadium);
    pa::hideMatchHud(engine.scene());
    for (int i = 0; i < kWarmUpFrames; ++i) engine.tick(kDt);
    for (int picture = 0; picture < seconds * kFps; ++picture) {
      for (int i = 0; i < kFramesPerPicture; ++i) engine.tick(kDt);
      int w = 0, h = 0;
      const std::vector<std::uint8_t> rgba = window->capture(1, w, h);
      if (w != kWidth || h != kHeight) {
        std::fprintf(stderr, "record_attract: the surface is %dx%d, not %dx%d\n", w, h, kWidth, kHeight);
        return 1;
      }
      if (!encoder.add(rgba, error)) {
        std::fprintf(stderr, "record_attract: %s\n", error.c_str());
        return 1;
      }
    }
  }
  if (!encoder.finish(error)) {
    std::fprintf(stderr, "record_attract: %s\n", error.c_str());
    return 1;
  }
  std::printf("record_attract: %s (%s, %dx%d, %d fps, seed %llu)\n", out.c_str(), encoder.codecName().c_str(), kWidth,
              kHeight, kFps, static_cast<unsigned long long>(seed));
  return 0;
}
