// The REPLAYS screen opening on a folder of long matches: each file as large as a replay may
// be (64 MB), so a list that read whole files would take seconds and hundreds of megabytes.
// The target: any folder under 0.3 s and 100 MB. The files are sparse (the header written,
// the rest a hole), so the folder costs the disk nothing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/session/ReplayFile.h"
#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayShelf.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

namespace {

namespace fs = std::filesystem;

void BM_ReplaysScreenOpens(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("pa-bench-replays-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const int files = static_cast<int>(state.range(0));
  for (int i = 0; i < files; ++i) {
    pa::replay::Header h;
    h.gameVersion = PA_VERSION;
    h.seed = {1, 2, 3, 4};
    h.sceneIndex = 2;
    h.sceneName = "Stadium1";
    char name[64];
    std::snprintf(name, sizeof name, "20260101-0000%02d_Italy-France_2-1.replay", i);
    const fs::path p = folder / name;
    std::ofstream(p) << pa::replay::headerText(h) << "1 down joystick button 5\n";
    fs::resize_file(p, pa::replay::kMaxFileBytes);
  }
  pa::Engine engine(1, pa::SettingsStore::inMemory());
  pa::registerScenes(engine);
  engine.services().set(std::make_shared<pa::ReplayShelf>(pa::ReplayShelf{folder.string(), pa::matchReplayHooks()}));
  double worst = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.loadSceneNow("Replays");
    engine.tick(1.0f / 60.0f);  // the screen lists the folder in its first frame
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["worst_s"] = worst;
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_ReplaysScreenOpens)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
