#pragma once
// The screen as the game sees it: drawable size in pixels, full-screen flag, resolution
// requests and screenshot requests. An engine service; headless it keeps a 1280x720 screen so
// layout and world-to-screen conversions behave as on the cabinet.
#include <optional>
#include <string>

namespace pa {

class Engine;

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // The engine's screen, created on first use.
  static Screen& of(Engine& engine);

  int width() const { return width_; }
  int height() const { return height_; }
  bool fullScreen() const { return fullScreen_; }

  // Asks for a window size; the window applies it at the start of the next frame. Without a
  // window the size changes at once.
  void setResolution(int width, int height, bool fullScreen);
  // Saves the next drawn frame as a PNG, `superSize` times the window's resolution.
  void captureScreenshot(std::string path, int superSize = 1);

  // For the window.
  struct ResolutionRequest {
    int width;
    int height;
    bool fullScreen;
  };
  struct ScreenshotRequest {
    std::string path;
    int superSize;
  };
  void setDrawableSize(int width, int height);
  void setFullScreenFlag(bool fullScreen) { fullScreen_ = fullScreen; }
  void setWindowAttached(bool attached) { windowAttached_ = attached; }
  std::optional<ResolutionRequest> takeResolutionRequest();
  std::optional<ScreenshotRequest> takeScreenshotRequest();

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool fullScreen_ = false;
  bool windowAttached_ = false;
  std::optional<ResolutionRequest> resolution_;
  std::optional<ScreenshotRequest> screenshot_;
};

}  // namespace pa
