#pragma once
// The forward renderer: every active camera's opaque then blended objects, then the canvases,
// then the recorded GUI pass, into the current framebuffer. Needs a current OpenGL 3.3 core
// context (the window makes one); the header carries no GL types.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pa {

class Gui;
class Scene;

class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int items = 0;
    double prepareSeconds = 0.0;  // CPU work: gathering, sorting, layout, text, vertex building
    double submitSeconds = 0.0;   // GL calls
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool init(std::string& error);

  // A window's frame in two steps. prepareFrame decides the scene's, the canvases' and the GUI
  // pass's draws together and says whether the picture differs from the last one drawFrame
  // issued (true when none was); drawFrame then issues them into `target` (0 the window). A
  // frame that would show the same picture need not be drawn again.
  bool prepareFrame(Scene& scene, const Gui& gui, int width, int height);
  void drawFrame(int width, int height, unsigned target = 0);

  // Draws scene and canvases into the bound framebuffer (`target`, 0 the window).
  void renderScene(Scene& scene, int width, int height, unsigned target = 0);
  // Draws the GUI pass's commands; GUI pixels are multiplied by `scale` (supersized shots).
  void renderGui(const Gui& gui, int width, int height, float scale = 1.0f, unsigned target = 0);
  // Draws scene, canvases and the recorded GUI into an offscreen picture of this size and
  // reads it back: RGBA rows from the top. Empty, with `error` set, when the GPU cannot make a
  // picture of that size.
  std::vector<std::uint8_t> capture(Scene& scene, const Gui& gui, int width, int height, float guiScale,
                                    std::string& error);
  // Waits for the GPU (benchmarks).
  void finish();

  // Skips the GL calls but does all the CPU work (benchmarks measure the CPU side with it).
  void setSubmit(bool submit) { submit_ = submit; }
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool submit_ = true;
  Stats stats_;
};

}  // namespace pa
