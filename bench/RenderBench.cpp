#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "players/AutoPlay.h"
#include "scenes/SceneTable.h"

namespace {

// One whole frame per iteration, the GPU waited for, with the renderer's own counts.
void measureFrames(benchmark::State& state, pa::Engine& engine, pa::WindowSystem& window) {
  window.finish();
  window.renderer().resetStats();
  for (auto _ : state) {
    engine.tick(1.0f / 60.0f);
    window.finish();
  }
  const auto& stats = window.renderer().stats();
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["prepare_ms"] = stats.prepareSeconds * 1e3 / frames;
  state.counters["submit_ms"] = stats.submitSeconds * 1e3 / frames;
  state.counters["draws"] = stats.drawCalls / frames;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes; 0 where there is none.
double statusMb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kb = 0.0;
  const std::string prefix = std::string(field) + ":";
  while (std::fgets(line, sizeof line, f)) {
    if (std::string(line).rfind(prefix, 0) == 0) kb = std::atof(line + prefix.size());
  }
  std::fclose(f);
  return kb / 1024.0;
}

// Starts the peak (VmHWM) afresh at the present resident size.
void resetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The scene table and a 1280x720 offscreen window for `engine`; none (the benchmark skipped)
// without offscreen GL.
std::shared_ptr<pa::WindowSystem> offscreenWindow(benchmark::State& state, pa::Engine& engine) {
  pa::registerScenes(engine);
  pa::AppOptions o;
  o.headless = true;
  std::string error;
  auto window = pa::openWindow(engine, o, error);
  if (!window) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
  } else {
    window->setRedrawEveryFrame(true);
  }
  return window;
}

// The Sandbox scene at 1280x720 on an offscreen surface, one full frame per iteration.
// `submit` false keeps every CPU step of the frame but issues no GL calls: its time per
// frame is the CPU cost outside GL.
void runSandbox(benchmark::State& state, bool submit) {
  pa::Engine engine;
  auto window = offscreenWindow(state, engine);
  if (!window) return;
  window->setPresenting(true);
  window->renderer().setSubmit(submit);
  engine.addSystem(window);
  engine.loadSceneNow("Sandbox");
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);  // uploads and text out of the way
  measureFrames(state, engine, *window);
}

void BM_RenderSandbox(benchmark::State& state) {
  runSandbox(state, true);
}
BENCHMARK(BM_RenderSandbox)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSandboxCpuOnly(benchmark::State& state) {
  runSandbox(state, false);
}
BENCHMARK(BM_RenderSandboxCpuOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The match as a person sees it: the first stadium at 1280x720 offscreen after 10 s of a
// seeded match with the bot in person 1's seat, one whole frame per iteration (game step,
// scene, canvas and GUI passes, and the wait for the GPU). The first 10 s are played without
// drawing so the benchmark starts in open play.
void BM_RenderMatch(benchmark::State& state) {
  pa::Engine engine(7);
  auto window = offscreenWindow(state, engine);
  if (!window) return;
  engine.addSystem(std::make_shared<pa::AutoPlay>(engine, 7));
  engine.addSystem(window);
  engine.loadSceneNow("Stadium1");
  window->setPresenting(false);
  for (int i = 0; i < 600; ++i) engine.tick(1.0f / 60.0f);
  window->setPresenting(true);
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);  // uploads and text out of the way
  measureFrames(state, engine, *window);
}
BENCHMARK(BM_RenderMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The title's attract video at 1280x720 offscreen, one new picture per iteration (the video
// runs at 30 pictures a second, as the title draws): cpu_ms counts every thread of the process,
// the rasteriser's and the decoder's included, and core_pct is what 30 such pictures a second
// cost as a share of one core.
void BM_TitleVideoPicture(benchmark::State& state) {
  pa::Engine engine(7);
  auto window = offscreenWindow(state, engine);
  if (!window) return;
  window->setRedrawEveryFrame(false);  // the title's own pace: a picture every second tick
  engine.settings().setString("AdsConsent", "no");
  engine.addSystem(window);
  engine.loadSceneNow("MenuStart");
  window->setPresenting(false);
  for (int i = 0; i < 26 * 60; ++i) engine.tick(1.0f / 60.0f);  // into the video phase
  window->setPresenting(true);
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  window->finish();
  auto cpuSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double cpu0 = cpuSeconds();
  window->renderer().resetStats();
  for (auto _ : state) {
    engine.tick(1.0f / 60.0f);
    engine.tick(1.0f / 60.0f);
    window->finish();
  }
  const double perPicture = (cpuSeconds() - cpu0) / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = perPicture * 1e3;
  state.counters["core_pct"] = perPicture * 30.0 * 100.0;
  state.counters["draws"] = window->renderer().stats().drawCalls / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TitleVideoPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The match drawn and presented frame after frame as `--windowed` on an offscreen surface
// draws it, without waiting for the GPU between frames: what the driver keeps per frame shows
// as resident memory that grows with the frames. rss_mb is the memory after the first 60
// frames, rss_growth_mb how far the peak of the next 1200 rose above it (a flat line: a few MB
// of text and caches). Unpaced, the game outruns a software rasteriser here, as it does on a
// loaded machine.
void BM_OffscreenFramesMemory(benchmark::State& state) {
  constexpr int kSettleFrames = 60;  // uploads, text and the driver's own start
  constexpr int kFrames = 1200;
  for (auto _ : state) {
    pa::Engine engine(7);
    auto window = offscreenWindow(state, engine);
    if (!window) return;
    engine.addSystem(std::make_shared<pa::AutoPlay>(engine, 7));
    engine.addSystem(window);
    window->setPresenting(true);
    engine.loadSceneNow("Stadium1");
    for (int i = 0; i < kSettleFrames; ++i) engine.tick(1.0f / 60.0f);
    resetPeak();
    const double settled = statusMb("VmRSS");
    for (int i = 0; i < kFrames; ++i) engine.tick(1.0f / 60.0f);
    state.counters["rss_mb"] = settled;
    state.counters["rss_growth_mb"] = statusMb("VmHWM") - settled;
  }
}
BENCHMARK(BM_OffscreenFramesMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
