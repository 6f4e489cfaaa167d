#include "platform/app/Application.h"

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/app/Browser.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/InputScript.h"

namespace pa {

namespace {

std::unique_ptr<SettingsStore> openStore(const AppOptions& o) {
  return SettingsStore::openDirectory(o.dataDir.empty() ? SettingsStore::defaultDirectory() : o.dataDir);
}

int runOperatorCommand(const CommandLine& cl) {
  auto store = openStore(cl.options);
  if (cl.action == CommandLine::Action::Get) {
    if (!store->hasKey(cl.key)) {
      std::fprintf(stderr, "pitcharcade: no setting '%s'\n", cl.key.c_str());
      return 1;
    }
    const std::string s = store->getString(cl.key, "\x01");
    if (s != "\x01") {
      std::printf("%s\n", s.c_str());
    } else {
      std::printf("%d\n", store->getInt(cl.key));
    }
    return 0;
  }
  // A whole number that fits 32 bits is stored as an integer, anything else as a string.
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(cl.value.c_str(), &end, 10);
  const bool whole = !cl.value.empty() && errno == 0 && end == cl.value.c_str() + cl.value.size() &&
                     v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
  if (whole) {
    store->setInt(cl.key, static_cast<std::int32_t>(v));
  } else {
    store->setString(cl.key, cl.value);
  }
  return store->persistent() && store->lastWriteSaved() ? 0 : 1;
}

}  // namespace

int runApplication(const CommandLine& cl, const GameHooks& hooks) {
  if (cl.action == CommandLine::Action::Get || cl.action == CommandLine::Action::Set) return runOperatorCommand(cl);
  AppOptions o = cl.options;

  Engine engine(o.seed, openStore(o));
  engine.events().setPrint(o.events);
  if (hooks.registerScenes) hooks.registerScenes(engine);
  const SceneEntry* first = engine.scenes().resolve(o.scene);
  if (!first) {
    std::fprintf(stderr, "pitcharcade: unknown scene '%s'\n", o.scene.c_str());
    return 2;
  }
  if (!o.inputScript.empty()) {
    std::string error;
    auto events = loadInputScript(o.inputScript, error);
    if (!events) {
      std::fprintf(stderr, "pitcharcade: %s\n", error.c_str());
      return 2;
    }
    engine.addSystem(std::make_shared<ScriptedInput>(engine, std::move(*events)));
  }

  std::shared_ptr<WindowSystem> window;
  if (!o.headless) {
    std::string error;
    window = openWindow(engine, o, error);
    if (!window) {
      std::fprintf(stderr, "pitcharcade: no window (%s); running headless for %lld frames\n", error.c_str(),
                   static_cast<long long>(o.frames.value_or(300)));
      o.headless = true;
      if (!o.frames) o.frames = 300;
    } else {
      engine.addSystem(window);
      enableBrowser(engine);
    }
  }
  if (o.headless && !o.screenshot.empty() && !window) {
    // A headless run still makes its picture: an invisible offscreen surface that draws once.
    AppOptions offscreen = o;
    offscreen.headless = true;
    std::string error;
    window = openWindow(engine, offscreen, error);
    if (window) {
      engine.addSystem(window);
    } else {
      std::fprintf(stderr, "pitcharcade: no offscreen surface for the screenshot (%s)\n", error.c_str());
    }
  }
  // Real sound in a window; the recording null backend for headless runs.
  installAudio(engine, o.headless);
  if (hooks.setup) hooks.setup(engine, o);
  engine.loadSceneNow(std::string(first->name));

  auto saveScreenshot = [&] {
    if (o.screenshot.empty()) return 0;
    std::string error;
    if (!window || !window->saveScreenshot(o.screenshot, 1, error)) {
      std::fprintf(stderr, "pitcharcade: screenshot not saved: %s\n", window ? error.c_str() : "no renderer");
      return 1;
    }
    return 0;
  };
  if (o.headless) {
    const std::int64_t frames = o.frames.value_or(kHeadlessDefaultFrames);
    for (std::int64_t i = 0; i < frames && !engine.quitRequested(); ++i) engine.tick(kHeadlessFrameDt);
    return saveScreenshot();
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (std::int64_t i = 0; !engine.quitRequested() && (!o.frames || i < *o.frames); ++i) {
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.tick(i == 0 ? kHeadlessFrameDt : dt);
  }
  return saveScreenshot();
}

}  // namespace pa
