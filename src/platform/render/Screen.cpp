/*
 * Keeps the screen size the game reads and passes its wishes to the window: a resolution or
 * screenshot request waits in its slot until a take call empties it.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"

namespace pa {

Screen& Screen::of(Engine& engine) {
  if (Screen* s = engine.services().get<Screen>()) return *s;
  auto s = std::make_shared<Screen>();
  engine.services().set<Screen>(s);
  return *s;
}

void Screen::setResolution(int width, int height, bool fullScreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (!windowAttached_) {
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    return;
  }
  // With a window attached the size stays as it was until setDrawableSize; a second request before
  // the take replaces the first.
  resolution_ = ResolutionRequest{width, height, fullScreen};
}

void Screen::captureScreenshot(std::string path, int superSize) {
  // A factor of 8 becomes 4, 0 becomes 1.
  screenshot_ = ScreenshotRequest{std::move(path), std::clamp(superSize, 1, 4)};
}

void Screen::setDrawableSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

std::optional<Screen::ResolutionRequest> Screen::takeResolutionRequest() {
  return std::exchange(resolution_, std::nullopt);
}

std::optional<Screen::ScreenshotRequest> Screen::takeScreenshotRequest() {
  return std::exchange(screenshot_, std::nullopt);
}

}  // namespace pa
