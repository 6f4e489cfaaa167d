#include "platform/app/Application.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/Browser.h"
#include "platform/app/FramePacer.h"
#include "platform/app/HelpText.h"
#include "platform/app/VideoRecorder.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Quote.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/session/ReplayLibrary.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayShelf.h"

namespace pa {

namespace {

constexpr const char* kProgram = "pitcharcade";

void fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

// A bare file name that is not here is looked for in the data folder's replays.
std::string findReplay(const std::string& name, const std::string& dataDir) {
  std::error_code ec;
  if (name.find('/') != std::string::npos || std::filesystem::exists(name, ec)) return name;
  const std::string kept = dataDir + "/" + ReplayLibrary::kFolderName + "/" + name;
  return std::filesystem::exists(kept, ec) ? kept : name;
}

std::unique_ptr<SettingsStore> openStore(const AppOptions& o) {
  return SettingsStore::openDirectory(o.dataDir.empty() ? SettingsStore::defaultDirectory() : o.dataDir);
}

const SettingKey* findKey(const GameHooks& hooks, const std::string& key) {
  for (const auto& k : hooks.settingKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

bool parseWhole(const std::string& text, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && errno == 0 && end == text.c_str() + text.size();
}

std::string valueText(const SettingsStore::Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  return quoteValue(std::get<std::string>(v));
}

int runOperatorCommand(const CommandLine& cl, const GameHooks& hooks) {
  // Every value is checked before the store is opened: one bad value stores none.
  std::vector<std::pair<std::string, SettingsStore::Value>> values;
  for (const auto& [key, text] : cl.sets) {
    const SettingKey* known = findKey(hooks, key);
    if (known) {
      if (const std::string why = checkSetting(*known, text); !why.empty()) {
        fail(why);
        return 2;
      }
    }
    long long v = 0;
    const bool whole = parseWhole(text, v) && v >= std::numeric_limits<std::int32_t>::min() &&
                       v <= std::numeric_limits<std::int32_t>::max();
    if (known ? known->choices.empty() : whole) {
      values.emplace_back(key, static_cast<std::int32_t>(v));
    } else {
      values.emplace_back(key, text);
    }
  }
  auto store = openStore(cl.options);
  if (cl.action == CommandLine::Action::ListSettings) {
    for (const auto& k : hooks.settingKeys) {
      auto it = store->values().find(k.key);
      std::printf("%-18s %-14s %s\n", k.key.c_str(),
                  it == store->values().end() ? ("(" + k.fallback + ")").c_str() : valueText(it->second).c_str(),
                  describeSetting(k).c_str());
    }
    for (const auto& [key, value] : store->values()) {
      if (!findKey(hooks, key)) std::printf("%-18s %s\n", quoteValue(key).c_str(), valueText(value).c_str());
    }
    return 0;
  }
  if (cl.action == CommandLine::Action::Get) {
    // A script reads the lines by their place: all of them, or none.
    bool missing = false;
    for (const std::string& key : cl.gets) {
      if (!store->hasKey(key)) {
        fail("no setting " + quoteValue(key));
        missing = true;
      }
    }
    if (missing) return 1;
    for (const std::string& key : cl.gets) {
      const auto& v = store->values().find(key)->second;
      if (const auto* i = std::get_if<std::int32_t>(&v)) {
        std::printf("%d\n", *i);
      } else {
        std::printf("%s\n", std::get<std::string>(v).c_str());
      }
    }
    return 0;
  }
  // An operator must learn whether the values reached the disk: wait out another program's lock.
  store->setLockWait(SettingsStore::kOpenLockWaitMs);
  store->setValues(values);
  return store->persistent() && store->lastWriteSaved() ? 0 : 1;
}

}  // namespace

std::string describeSetting(const SettingKey& k) {
  std::string d;
  if (!k.choices.empty()) {
    for (std::size_t i = 0; i < k.choices.size(); ++i) {
      d += (i == 0 ? "" : i + 1 == k.choices.size() ? " or " : ", ") + k.choices[i];
    }
  } else {
    d = "a whole number from " + std::to_string(k.min) + " to " + std::to_string(k.max);
  }
  return d;
}

std::string checkSetting(const SettingKey& k, const std::string& value) {
  if (!k.choices.empty()) {
    for (const auto& c : k.choices) {
      if (c == value) return {};
    }
  } else {
    long long v = 0;
    if (parseWhole(value, v) && v >= k.min && v <= k.max) return {};
  }
  return "--set " + k.key + " takes " + describeSetting(k) + ", not " + quoteValue(value);
}

int validateStoredSettings(SettingsStore& store, const std::vector<SettingKey>& keys, Log& log) {
  int replaced = 0;
  const auto& unreadable = store.unreadableKeys();
  for (const SettingKey& k : keys) {
    const auto it = store.values().find(k.key);
    std::string why;
    if (it == store.values().end()) {
      // A row the store could not read (a real number, a blob) would be skipped at every start.
      if (std::find(unreadable.begin(), unreadable.end(), k.key) == unreadable.end()) continue;
      why = k.key + " is unreadable";
    } else {
      const auto* whole = std::get_if<std::int32_t>(&it->second);
      const bool integer = k.choices.empty();
      if (integer != (whole != nullptr)) {
        why = integer ? "is text" : "is a number";
      } else if (!checkSetting(k, integer ? std::to_string(*whole) : std::get<std::string>(it->second)).empty()) {
        why = "is out of range";
      }
      if (why.empty()) continue;
      why = k.key + " = " + valueText(it->second) + " " + why;
    }
    log.debug("settings: " + why + " (" + describeSetting(k) + "); using " + k.fallback);
    const bool integer = k.choices.empty();
    long long fallback = 0;
    if (integer && parseWhole(k.fallback, fallback)) {
      store.setInt(k.key, static_cast<std::int32_t>(fallback));
    } else {
      store.setString(k.key, k.fallback);
    }
    ++replaced;
  }
  return replaced;
}

namespace {

// --version, --help and --man: the program describes itself and plays nothing.
int describeProgram(const CommandLine& cl, const GameHooks& hooks) {
  if (cl.action == CommandLine::Action::Version) {
    std::printf("%s %s\n", kProgram, PA_VERSION);
    return 0;
  }
  // The scene table is the game's: a store-less engine fills it just to list it.
  Engine probe(1, SettingsStore::inMemory());
  if (hooks.registerScenes) hooks.registerScenes(probe);
  const bool manual = cl.action == CommandLine::Action::ManualPage;
  const HelpPage page =
      helpPage(kProgram, probe.scenes(), hooks, manual ? HelpPlaces::AsRules : HelpPlaces::ThisMachine);
  std::fputs((manual ? helpAsManualPage(page, PA_VERSION, PA_RELEASE_DATE) : helpAsText(page)).c_str(), stdout);
  return 0;
}

// What a run plays: the options (a replay's scene and length in them), the replay and the
// input script, each read from its file.
struct RunPlan {
  AppOptions o;
  std::optional<replay::Replay> replayFile;
  std::optional<std::vector<InputScriptEvent>> script;
};

// A replay brings its own scene and settings, and writes nothing: false when it cannot be read.
bool readReplay(RunPlan& plan) {
  AppOptions& o = plan.o;
  std::string error;
  o.replay = findReplay(o.replay, o.dataDir.empty() ? SettingsStore::defaultDirectory() : o.dataDir);
  plan.replayFile = replay::loadReplay(o.replay, PA_VERSION, isReplayInputName, error);
  if (!plan.replayFile) {
    fail("replay " + quoteValue(o.replay) + " " + error);
    return false;
  }
  o.scene = plan.replayFile->header.sceneName;
  // The playback ends at its last tick (tick 1 is the scene's first).
  if (!o.frames && o.headless) o.frames = std::max<std::int64_t>(plan.replayFile->lastTick, 1);
  return true;
}

// Every argument is checked before the store (and its folder) is created: the exit code of
// the first one refused, or nothing when the run can start.
std::optional<int> planRun(const GameHooks& hooks, RunPlan& plan) {
  AppOptions& o = plan.o;
  if (!o.replay.empty() && !readReplay(plan)) return 2;
  if (o.online() && o.scene == "0" && !hooks.onlineScene.empty()) o.scene = hooks.onlineScene;

  {
    Engine probe(1, SettingsStore::inMemory());
    if (hooks.registerScenes) hooks.registerScenes(probe);
    // A replay is only ever a match: a header the game would never write is refused.
    if (plan.replayFile) {
      if (const std::string why = ReplayPlayer::refusal(plan.replayFile->header, probe.scenes(), hooks.replay);
          !why.empty()) {
        fail("replay " + quoteValue(o.replay) + " " + why);
        return 2;
      }
    }
    if (!probe.scenes().resolve(o.scene)) {
      fail("unknown scene " + quoteValue(o.scene) + " (--help lists them)");
      return 2;
    }
  }
  if (!o.inputScript.empty()) {
    std::string error;
    plan.script = loadInputScript(o.inputScript, error);
    if (!plan.script) {
      fail(error);
      return 2;
    }
  }
  if (!o.recordVideo.empty()) {
    if (const std::string why = checkVideoPath(o.recordVideo); !why.empty()) {
      fail(why);
      return 2;
    }
  }
  return std::nullopt;
}

// The systems of a running game that its end reads; each may be missing.
struct RunParts {
  std::shared_ptr<WindowSystem> window;
  std::shared_ptr<VideoRecorder> video;
  std::shared_ptr<ReplayPlayer> player;
  std::shared_ptr<ReplayRecorder> recorder;
};

// The window, or for a headless run that makes a picture the offscreen surface it draws on:
// the exit code when a run that needs a window has none.
std::optional<int> openDisplay(Engine& engine, const AppOptions& o, RunParts& parts) {
  std::shared_ptr<WindowSystem>& window = parts.window;
  if (!o.headless) {
    std::string error;
    window = openWindow(engine, o, error);
    if (!window) {
      // A game nobody can see is no game: say so rather than play one in the dark.
      fail("no display to play on (" + error + "); give --headless to run without one");
      return 2;
    } else {
      engine.addSystem(window);
      enableBrowser(engine);
    }
  }
  if (o.headless && (!o.screenshot.empty() || !o.recordVideo.empty()) && !window) {
    // A headless run still makes its picture: an invisible offscreen surface that draws once.
    AppOptions offscreen = o;
    offscreen.headless = true;
    std::string error;
    window = openWindow(engine, offscreen, error);
    if (window) {
      engine.addSystem(window);
    } else {
      fail("no offscreen surface for the screenshot (" + error + ")");
    }
  }
  return std::nullopt;
}

// The --record-video recorder, after the window, so each frame is taken once the window's GUI
// pass has ended: the exit code when the video cannot be made.
std::optional<int> startVideo(Engine& engine, const AppOptions& o, RunParts& parts) {
  if (o.recordVideo.empty()) return std::nullopt;
  std::string error;
  if (parts.window) {
    // A run given no length may end at the game's end event: its progress counts up alone.
    parts.video =
        std::make_shared<VideoRecorder>(engine, *parts.window, o.recordVideo, o.frames, std::string(kProgram) + ": ");
  }
  if (!parts.video || !parts.video->open(error)) {
    fail("video not saved: " + (parts.video ? error : std::string("no renderer")));
    return 1;
  }
  engine.addSystem(parts.video);
  return std::nullopt;
}

// The replay played back, or the recorder that writes this run's.
void attachReplay(Engine& engine, const GameHooks& hooks, const AppOptions& o,
                  std::optional<replay::Replay>& replayFile, RunParts& parts) {
  if (replayFile) {
    parts.player = std::make_shared<ReplayPlayer>(engine, hooks.replay, std::move(*replayFile), o.replay);
    engine.addSystem(parts.player);
    parts.player->prepare();
  } else if (const std::string data = o.dataDir.empty() ? SettingsStore::defaultDirectory() : o.dataDir;
             hooks.replay.records && !data.empty()) {
    // With no folder for the store (said when it opened) no replay is written either.
    const std::string folder = data + "/" + ReplayLibrary::kFolderName;
    parts.recorder = std::make_shared<ReplayRecorder>(engine, hooks.replay, folder, PA_VERSION);
    engine.addSystem(parts.recorder);
    // The REPLAYS screen lists this folder and plays from it.
    engine.services().set(std::make_shared<ReplayShelf>(ReplayShelf{folder, hooks.replay}));
  }
}

// Values kept while another program locked the store are written once it lets go.
void retryStore(Engine& engine, std::int64_t tick) {
  if (tick % kStoreRetryFrames == 0 && engine.settings().hasPending()) engine.settings().flushPending();
}

// A headless run as fast as it goes, a picture's worth of clock a pass: one tick each, or more
// while a replay is watched faster, none while it is held (an online match waiting for the
// other side waits inside the network). --frames counts the passes.
void runUnpaced(Engine& engine, const AppOptions& o, const GameHooks& hooks) {
  // Given no length, the run ends with the game's end event (a match's result).
  bool ended = false;
  if (!o.frames && !hooks.endEvent.empty()) {
    engine.events().setListener([&](std::string_view event) { ended = ended || event == hooks.endEvent; });
  }
  std::int64_t ticks = 0;
  const auto goesOn = [&](std::int64_t i) {
    if (o.frames) return i < *o.frames;
    // A headless online match ends the run when it is over.
    if (o.online()) return ticks < kHeadlessOnlineCap;
    if (ended) return false;
    return i < kHeadlessDefaultFrames || (i < kHeadlessLongestFrames && hooks.playsToEnd && hooks.playsToEnd(engine));
  };
  FramePacer pacer;
  for (std::int64_t i = 0; goesOn(i) && !engine.quitRequested(); ++i) {
    const int ran = runDisplayedFrame(engine, pacer, static_cast<double>(i) * FramePacer::kTick,
                                      std::numeric_limits<std::int64_t>::max());
    for (int k = 0; k < ran; ++k) retryStore(engine, ticks + k);
    ticks += ran;
  }
  engine.events().setListener({});
}

// A window (or a --realtime headless run) runs the same ticks as a headless run, paced to the
// wall clock; --frames counts ticks here too.
void runPaced(Engine& engine, const AppOptions& o) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  FramePacer pacer;
  std::int64_t ticks = 0;
  const std::optional<std::int64_t> limit =
      o.headless
          ? std::optional<std::int64_t>(o.frames.value_or(o.online() ? kHeadlessOnlineCap : kHeadlessDefaultFrames))
          : o.frames;
  while (!engine.quitRequested() && (!limit || ticks < *limit)) {
    const std::int64_t left = limit ? *limit - ticks : std::numeric_limits<std::int64_t>::max();
    const int ran = runDisplayedFrame(engine, pacer, seconds(), left);
    for (int k = 0; k < ran; ++k) retryStore(engine, ticks + k);
    ticks += ran;
    // Nothing due yet (a display faster than the ticks, or no vsync): wait for the next one.
    if (ran == 0) std::this_thread::sleep_for(std::chrono::duration<double>(pacer.untilNext(seconds())));
  }
}

// The recording is closed and the playback judged: one that stopped short or went its own way
// fails the run (an unchecked one with its own code).
int closeReplay(const RunParts& parts, const AppOptions& o) {
  if (parts.recorder) parts.recorder->finish();
  if (parts.player && parts.player->outcome() != ReplayPlayer::Outcome::Ok) {
    fail(parts.player->message().empty() ? "replay " + quoteValue(o.replay) + " stopped before its end"
                                         : parts.player->message());
    return parts.player->outcome() == ReplayPlayer::Outcome::Unchecked ? kReplayUncheckedExit : 1;
  }
  return 0;
}

int saveScreenshot(const RunParts& parts, const AppOptions& o) {
  if (o.screenshot.empty()) return 0;
  std::string error;
  if (!parts.window || !parts.window->saveScreenshot(o.screenshot, 1, error)) {
    fail("screenshot not saved: " + (parts.window ? error : std::string("no renderer")));
    return 1;
  }
  return 0;
}

// The end of a run: the replay, the screenshot (none after a failed playback), the video and
// the game's own last word, each able to fail the run.
int endRun(Engine& engine, const GameHooks& hooks, const AppOptions& o, const RunParts& parts) {
  int code = closeReplay(parts, o);
  if (code == 0) code = saveScreenshot(parts, o);
  code = std::max(code, engine.quitCode());
  // An online session quits the run when it ends; a headless run that stopped first played no
  // ending of it (a host whose guest never came, a match cut off by --frames).
  if (o.online() && o.headless && !engine.quitRequested()) {
    fail("the run stopped before its online match ended");
    code = std::max(code, kOnlineCutShortExit);
  }
  std::string error;
  if (parts.video && !parts.video->finish(error)) {
    fail(error);
    code = 1;
  }
  if (hooks.finish) {
    if (const std::string why = hooks.finish(engine); !why.empty()) {
      fail(why);
      code = 1;
    }
  }
  return code;
}

}  // namespace

int runApplication(const CommandLine& cl, const GameHooks& hooks) {
  if (cl.action == CommandLine::Action::Version || cl.action == CommandLine::Action::Help ||
      cl.action == CommandLine::Action::ManualPage) {
    return describeProgram(cl, hooks);
  }
  if (cl.action != CommandLine::Action::Run) return runOperatorCommand(cl, hooks);
  RunPlan plan{cl.options, std::nullopt, std::nullopt};
  if (const std::optional<int> refused = planRun(hooks, plan)) return *refused;
  const AppOptions& o = plan.o;

  Engine engine(o.seed, plan.replayFile ? ReplayPlayer::settingsFor(plan.replayFile->header) : openStore(o));
  engine.events().setPrint(o.events);
  validateStoredSettings(engine.settings(), hooks.settingKeys, engine.log());
  if (hooks.registerScenes) hooks.registerScenes(engine);
  const SceneEntry* first = engine.scenes().resolve(o.scene);
  if (plan.script) engine.addSystem(std::make_shared<ScriptedInput>(engine, std::move(*plan.script)));

  RunParts parts;
  if (const std::optional<int> refused = openDisplay(engine, o, parts)) return *refused;
  if (const std::optional<int> refused = startVideo(engine, o, parts)) return *refused;
  // Real sound in a window; the recording null backend for headless runs.
  installAudio(engine, o.headless);
  if (hooks.setup) hooks.setup(engine, o);
  attachReplay(engine, hooks, o, plan.replayFile, parts);
  engine.loadSceneNow(std::string(first->name));

  if (o.headless && !o.realtime) {
    runUnpaced(engine, o, hooks);
  } else {
    runPaced(engine, o);
  }
  return endRun(engine, hooks, o, parts);
}

}  // namespace pa
