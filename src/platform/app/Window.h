#pragma once
// The game window with its renderer, as an engine system: it polls devices at the start of a
// frame, draws the scene, the canvases and the GUI pass, and presents the picture (a frame
// whose picture is the one on screen is not drawn again). Returns
// nullptr and sets `error` when no window can be opened (no display). With
// `options.headless` it opens an invisible offscreen surface, feeds no devices and draws
// only when asked for a picture, so a headless run with --screenshot still makes one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"

namespace pa {

class Renderer;

// Settings the window reads at start and whenever a scene asks for a resolution (the person's
// choice stands over the scene's): "Fullscreen" ("on" or "off"; --windowed wins) and the
// window's size, which it writes whenever a person resizes the window. A window is kept on
// the screen, frame and all.
inline constexpr const char* kFullscreenKey = "Fullscreen";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

class WindowSystem : public EngineSystem {
 public:
  // Draws the current scene with the last GUI pass at `superSize` times the window's size.
  virtual std::vector<std::uint8_t> capture(int superSize, int& width, int& height) = 0;
  virtual bool saveScreenshot(const std::string& path, int superSize, std::string& error) = 0;
  virtual Renderer& renderer() = 0;
  // False: frames are not drawn or presented (headless pictures, CPU benchmarks).
  virtual void setPresenting(bool present) = 0;
  // True: every frame is drawn and presented, also one that shows the same picture as the
  // last (benchmarks timing frames). By default such a frame is left out.
  virtual void setRedrawEveryFrame(bool every) = 0;
  // Waits for the GPU to finish the frames handed to it.
  virtual void finish() = 0;
};

std::shared_ptr<WindowSystem> openWindow(Engine& engine, const AppOptions& options, std::string& error);

}  // namespace pa
