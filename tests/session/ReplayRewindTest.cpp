// A watched replay jumping back and on: wherever it lands it is the recorded match at that very
// tick (the straight watch's state hash there and at every tick after), the file's own check
// still passes to its end, the ticks a jump plays unseen are never heard, and what sounded
// before a jump stops with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "frontend/ReplaySeekBar.h"
#include "match/CoreGame.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayResume.h"
#include "platform/session/ReplayShelf.h"
#include "platform/session/ReplayWatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "players/AutoPlay.h"
#include "scenes/MatchReplay.h"
#include "scenes/SceneTable.h"

namespace pa {
namespace {

constexpr float kTick = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;

std::unique_ptr<Engine> gameEngine() {
  auto e = std::make_unique<Engine>(kSeed, SettingsStore::inMemory());
  e->log().setEcho(false);
  registerScenes(*e);
  e->setPicturesDrawn(false);
  return e;
}

std::int64_t goals(Engine& e) {
  const CoreGame* core = e.scene().findObjectOfType<CoreGame>(true);
  return core ? core->score_local + core->score_visiting : 0;
}

struct Recording {
  test::TempDir dir{"pa-rewind"};
  std::string path;
  std::vector<std::int64_t> goalTicks;  // the tick each goal was counted in
};

// The bot's match of a minute with two goals, recorded as the game records every match.
const Recording& recording() {
  static Recording r;
  static const bool made = [] {
    auto e = gameEngine();
    e->settings().setInt("TimeMatch", 1);
    e->settings().setString("AdsConsent", "no");
    e->addSystem(std::make_shared<AutoPlay>(*e, kSeed));
    auto recorder = std::make_shared<ReplayRecorder>(*e, matchReplayHooks(), r.dir.path.string(), PA_VERSION);
    e->addSystem(recorder);
    e->loadSceneNow("Stadium1");
    std::int64_t counted = 0;
    for (std::int64_t t = 1; t < 120 * 60; ++t) {
      e->tick(kTick);
      if (goals(*e) != counted) {
        counted = goals(*e);
        r.goalTicks.push_back(t);
      }
      const CoreGame* core = e->scene().findObjectOfType<CoreGame>(true);
      if (!core || core->konieclicznik >= 1.5f) break;
    }
    recorder->finish();
    r.path = recorder->path();
    return true;
  }();
  EXPECT_TRUE(made);
  return r;
}

// A watch from the REPLAYS screen, noting the state hash after every tick it shows.
struct Watch {
  std::unique_ptr<Engine> engine = gameEngine();
  std::map<std::int64_t, std::uint64_t> hashes;  // by the recording's tick
  std::function<std::uint64_t(Engine&)> hash = matchReplayHooks().stateHash;

  explicit Watch(const std::string& path, std::int64_t fromSecond = 0) {
    engine->events().setRecord(true);
    engine->services().set(
        std::make_shared<ReplayShelf>(ReplayShelf{recording().dir.path.string(), matchReplayHooks()}));
    engine->loadSceneNow("Replays");
    std::string error;
    EXPECT_TRUE(ReplayWatch::start(*engine, path, "Replays", error, nullptr, fromSecond)) << error;
  }
  ReplayWatch* watch() { return ReplayWatch::current(*engine); }
  ReplayPlayer& player() { return *engine->findSystem<ReplayPlayer>(); }
  NullAudioBackend& sounds() { return dynamic_cast<NullAudioBackend&>(audioBackend(*engine)); }
  bool playing() { return watch() && player().outcome() == ReplayPlayer::Outcome::Playing; }
  ReplayPlayer::Outcome outcome = ReplayPlayer::Outcome::Playing;  // as the watch last told it
  void tick() {
    engine->tick(kTick);
    if (watch()) outcome = player().outcome();
    if (playing()) hashes[player().tick()] = hash(*engine);
  }
  // At most as many ticks as a whole recording has: a watch that stops going on fails, never hangs.
  void runTo(std::int64_t tick) {
    for (int i = 0; i < 120 * 60 && playing() && player().tick() < tick; ++i) this->tick();
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& l : engine->events().lines()) n += l.find(what) != std::string::npos;
    return n;
  }
};

// The straight watch, tick for tick.
const std::map<std::int64_t, std::uint64_t>& straight() {
  static const std::map<std::int64_t, std::uint64_t> h = [] {
    Watch w(recording().path);
    for (int i = 0; i < 120 * 60 && w.watch(); ++i) w.tick();
    EXPECT_EQ(w.outcome, ReplayPlayer::Outcome::Ok);
    return w.hashes;
  }();
  return h;
}

TEST(ReplayRewindTest, AJumpLandsOnItsTickAndTheMatchPlaysOnAsRecorded) {
  const Recording& r = recording();
  ASSERT_FALSE(r.path.empty());
  ASSERT_EQ(r.goalTicks.size(), 2u) << "the test wants a recorded match with two goals: choose another seed";
  const std::int64_t g1 = r.goalTicks[0], g2 = r.goalTicks[1];
  const auto& want = straight();
  ASSERT_GT(want.size(), 60u * 50u);
  Watch w(r.path);
  ASSERT_NE(w.watch(), nullptr);
  // Past the end lands on the tick before the file's last, so that one is played as ever.
  const std::int64_t last = w.player().replay().lastTick - 1;
  const std::int64_t jump = ReplayWatch::kJumpSeconds * 60;
  struct Seek {
    const char* what;
    std::int64_t at;  // the tick watched when it is asked for
    std::function<void(ReplayWatch&)> ask;
    std::int64_t lands;
  };
  const Seek seeks[] = {
      {"back past the start", 200, [](ReplayWatch& v) { v.back(); }, 1},
      {"on over the first goal, past what was played", 400, [&](ReplayWatch& v) { v.jumpTo(g1 + 120); }, g1 + 120},
      {"back over the first goal", g1 + 240, [](ReplayWatch& v) { v.back(); }, g1 + 240 - jump},
      {"on over the second goal, from a kept point", g1 + 60, [&](ReplayWatch& v) { v.jumpToSecond(g2 / 60 + 3); },
       (g2 / 60 + 3) * 60},
      {"on five seconds", (g2 / 60 + 3) * 60 + 30, [](ReplayWatch& v) { v.forward(); }, (g2 / 60 + 3) * 60 + 30 + jump},
      {"back to a second already played twice", (g2 / 60 + 9) * 60, [](ReplayWatch& v) { v.jumpToSecond(2); }, 120},
      {"on past the end", 300, [](ReplayWatch& v) { v.jumpToSecond(100000); }, last},
  };
  for (const Seek& s : seeks) {
    SCOPED_TRACE(s.what);
    w.runTo(s.at);
    ASSERT_EQ(w.player().tick(), s.at);
    s.ask(*w.watch());
    w.tick();
    if (s.lands == last) {
      EXPECT_EQ(w.player().tick(), last + 1);
      EXPECT_EQ(w.player().outcome(), ReplayPlayer::Outcome::Ok);
      break;
    }
    ASSERT_EQ(w.player().tick(), s.lands + 1) << "the jump landed elsewhere";
    EXPECT_EQ(w.watch()->status().at, s.lands / 60);
    // It says what it did.
    const std::string seek = "\"from\":" + std::to_string(s.at / 60) + ",\"to\":" + std::to_string(s.lands / 60) +
                             ",\"tick\":" + std::to_string(s.lands);
    EXPECT_EQ(w.count(seek), 1) << seek;
  }
  for (int i = 0; i < 200 && w.watch(); ++i) w.tick();
  // Every tick shown, after every jump, is the recorded match's.
  for (const auto& [tick, h] : w.hashes) ASSERT_EQ(h, want.at(tick)) << "tick " << tick;
  // The file's own check, made along the unseen ticks too, judged the end as ever.
  EXPECT_EQ(w.count(R"("event":"replay","file")"), 1);
  EXPECT_EQ(w.count(R"("result":"ok")"), 1);
  // The first goal was watched once (after the jump back); the second was jumped over: each
  // goal shown once, its call heard once, nothing of the unseen ticks heard.
  EXPECT_EQ(w.count(R"("event":"goal")"), 1);
  EXPECT_EQ(w.sounds().count("goal_call1") + w.sounds().count("goal_call2"), 1);
  EXPECT_EQ(w.sounds().count("goal_net"), 1);
}

TEST(ReplayRewindTest, WhatSoundedBeforeAJumpStopsWithIt) {
  const Recording& r = recording();
  ASSERT_FALSE(r.goalTicks.empty());
  Watch w(r.path);
  // Just after the goal its net, call and roar sound; five seconds back, before it, none does.
  w.runTo(r.goalTicks[0] + 20);
  const auto before = w.sounds().sounding();
  ASSERT_NE(std::find(before.begin(), before.end(), "goal_net"), before.end());
  w.watch()->back();
  w.tick();
  for (const std::string& clip : w.sounds().sounding()) {
    EXPECT_TRUE(clip != "goal_net" && clip != "crowd_roar" && clip.rfind("goal_call", 0) != 0)
        << clip << " still sounds";
  }
}

// A jump asked for while another plays its ticks unseen (a click read by the window meanwhile)
// waits for the next tick: each lands where it was asked to, one after the other.
TEST(ReplayRewindTest, AJumpAskedForDuringAnotherFollowsIt) {
  struct Clicker : EngineSystem {
    Engine& engine;
    bool clicked = false;
    explicit Clicker(Engine& e) : engine(e) {}
    void beginFrame(float) override {
      if (clicked || engine.drawing()) return;
      clicked = true;
      ReplayWatch::current(engine)->jumpTo(300);
    }
  };
  Watch w(recording().path);
  ASSERT_NE(w.watch(), nullptr);
  w.runTo(60);
  auto clicker = std::make_shared<Clicker>(*w.engine);
  w.engine->addSystem(clicker);
  EXPECT_EQ(w.watch()->points(), 1u);
  w.watch()->jumpTo(900);
  w.tick();
  EXPECT_TRUE(clicker->clicked);
  EXPECT_EQ(w.player().tick(), 901);
  // The ticks played unseen kept their snapshots too: the first tick's, then every five seconds.
  EXPECT_EQ(w.watch()->points(), 4u);
  w.tick();
  EXPECT_EQ(w.player().tick(), 301);
  w.runTo(400);
  for (const auto& [tick, h] : w.hashes) ASSERT_EQ(h, straight().at(tick)) << "tick " << tick;
}

// The bar: a finger down and dragging along it jumps nowhere yet; let go, the watch jumps to the
// second under it.
TEST(ReplayRewindTest, LettingGoOfTheBarJumpsToTheSecondUnderTheFinger) {
  Watch w(recording().path);
  ASSERT_NE(w.watch(), nullptr);
  w.runTo(120);
  GameObject* bar = w.engine->scene().find("Replay Seek Bar");
  ASSERT_NE(bar, nullptr);
  CanvasSystem& canvases = w.engine->scene().system<CanvasSystem>();
  const Rect area = canvases.rectOf(*bar);
  const Rect track = ReplaySeekBar::trackOf(area);
  const Screen& screen = Screen::of(*w.engine);
  const float s = Canvas::scaleFactor(screen.width(), screen.height());
  const auto at = [&](float along) {
    return vec2((track.x + along * track.width) * s,
                static_cast<float>(screen.height()) - (area.y + area.height * 0.5f) * s);
  };
  const std::int64_t length = w.watch()->status().length;
  ASSERT_GT(length, 50);
  canvases.pointerDown(7, at(0.1f));
  w.tick();
  canvases.pointerMove(7, at(0.25f));
  w.tick();
  EXPECT_EQ(w.player().tick(), 122) << "no jump while the finger is down";
  canvases.pointerUp(7, at(0.5f));
  w.tick();
  const std::int64_t second = ReplaySeekBar::secondAt(at(0.5f).x / s, track, length);
  EXPECT_NEAR(static_cast<double>(second), static_cast<double>(length) / 2.0, 1.0);
  EXPECT_EQ(w.player().tick(), second * 60 + 1);
  // Either end of the bar is the start and the end.
  EXPECT_EQ(ReplaySeekBar::secondAt(track.x - 50.0f, track, length), 0);
  EXPECT_EQ(ReplaySeekBar::secondAt(track.xMax() + 50.0f, track, length), length);
}

// Where a file was left is kept by its contents: a rename keeps it, a file replaced or removed
// forgets it, a note of 0 (watched to its end) forgets it, and whatever damaged the stored
// value reads as no place, never a wrong one.
TEST(ReplayResumeTest, APlaceFollowsTheFilesContents) {
  test::TempDir dir("pa-resume");
  auto store = SettingsStore::inMemory();
  const auto file = [&](const char* name, const char* text) {
    std::ofstream(dir.path / name, std::ios::trunc) << text;
    return (dir.path / name).string();
  };
  const std::string a = file("a.replay", "one match");
  const std::string b = file("b.replay", "another match");
  EXPECT_EQ(ReplayResume::second(*store, a), 0);
  // A file watched to its end, or left at its start, leaves the store as it was.
  ReplayResume::note(*store, a, 0);
  EXPECT_FALSE(store->hasKey(ReplayResume::kKey));
  // The fingerprint is the 64-bit FNV-1a of the bytes.
  EXPECT_EQ(ReplayResume::fingerprint(file("empty.replay", "")), "cbf29ce484222325");
  EXPECT_EQ(ReplayResume::fingerprint((dir.path / "none.replay").string()), "");
  ReplayResume::note(*store, a, 1);
  EXPECT_EQ(ReplayResume::second(*store, a), 1);
  ReplayResume::note(*store, a, 83);
  ReplayResume::note(*store, b, 7);
  EXPECT_EQ(ReplayResume::second(*store, a), 83);
  EXPECT_EQ(ReplayResume::second(*store, b), 7);
  // Marked to keep: renamed, the same match.
  std::filesystem::rename(a, dir.path / "a.keep.replay");
  const std::string kept = (dir.path / "a.keep.replay").string();
  EXPECT_EQ(ReplayResume::second(*store, kept), 83);
  ReplayResume::note(*store, kept, 90);
  EXPECT_EQ(ReplayResume::second(*store, kept), 90);
  // Another recording under the same name, and one removed.
  file("b.replay", "a match recorded since");
  EXPECT_EQ(ReplayResume::second(*store, b), 0);
  std::filesystem::remove(kept);
  EXPECT_EQ(ReplayResume::second(*store, kept), 0);
  // Watched to its end: from the start again.
  const std::string c = file("c.replay", "a third match");
  ReplayResume::note(*store, c, 12);
  ReplayResume::note(*store, c, 0);
  EXPECT_EQ(ReplayResume::second(*store, c), 0);
  // Only so many places are kept, the newest.
  for (std::size_t i = 0; i <= ReplayResume::kKept; ++i) {
    ReplayResume::note(*store, file("n.replay", std::to_string(i).c_str()), static_cast<std::int64_t>(i) + 1);
  }
  file("n.replay", "0");
  EXPECT_EQ(ReplayResume::second(*store, (dir.path / "n.replay").string()), 0) << "the oldest is forgotten";
  file("n.replay", "1");
  EXPECT_EQ(ReplayResume::second(*store, (dir.path / "n.replay").string()), 2);
  // A damaged value.
  const std::string fp = ReplayResume::fingerprint(c);
  for (const std::string& damaged :
       {fp + ":-5", fp + ":12x", fp + ":", fp + ":99999999", fp.substr(1) + ":12", fp + "12", std::string("\x01")}) {
    SCOPED_TRACE(damaged);
    store->setString(ReplayResume::kKey, damaged);
    EXPECT_EQ(ReplayResume::second(*store, c), 0);
  }
  store->setString(ReplayResume::kKey, "junk " + fp + ":12");
  EXPECT_EQ(ReplayResume::second(*store, c), 12);
}

}  // namespace
}  // namespace pa
