// Playing a replay in an engine of its own with three tiny scenes: what the file held is let go
// at the end (a match that follows starts with nothing held), where the recorded game read nothing the playback reads
// nothing (and a scene load waits as the card made it wait), a paused or blocked stretch is run past, and a file naming
// a scene the game never records is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTicks.h"
#include "TempDir.h"
#include "platform/input/LiveBindings.h"
#include "platform/session/ReplayPlayer.h"
#include "platform/session/ReplayRecorder.h"
#include "platform/session/ReplayShelf.h"
#include "platform/session/ReplayWatch.h"
#include "platform/ui/Gui.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

std::string replayText(const std::string& scene, const std::string& body) {
  return std::string("pitcharcade-replay 2\ngame-version ") + PA_VERSION +
         "\nseed 0000000000000001 0000000000000002 0000000000000003 0000000000000004\nscene " + scene +
         "\nheld joystick button 6\nstart\n" + body;
}

// Presses forward at tick 5; a card blocks the input from tick 20 to 40; ends at tick 90.
const std::string kBody = "5 down joystick button 5\n20 block\n40 unblock\nend 90\n";

struct Playback : test::EngineTicks {
  test::TempDir dir{"pa-playback"};
  ReplayHooks hooks;
  std::int64_t marks = 0;  // what the game counts as the scene goes

  Playback() {
    engine.scenes().add(0, "Title", [](Scene&) {});
    engine.scenes().add(2, "Pitch", [](Scene&) {});
    engine.scenes().add(13, "Menu", [](Scene&) {});
    hooks.records = [](int index, const std::string&) { return index == 2; };
    hooks.watchKeys = {{"1", WatchAction::Speed1},   {"2", WatchAction::Speed2},
                       {"4", WatchAction::Speed4},   {"joystick button 11", WatchAction::NextSpeed},
                       {"n", WatchAction::NextMark}, {"escape", WatchAction::Leave}};
    hooks.marks = [this](Engine&) { return marks; };
    // The words are the game's: here the speed, or where a file that did not end whole stopped.
    hooks.watchLine = [](Engine&, const WatchStatus& s) {
      if (s.doing != WatchStatus::Doing::Ended) return "x" + std::to_string(s.speed);
      return s.end == WatchStatus::End::Cut ? "cut short at second " + std::to_string(s.second) + ", a long line"
                                            : std::string("whole");
    };
    engine.services().set(std::make_shared<ReplayShelf>(ReplayShelf{dir.path.string(), hooks}));
    engine.events().setRecord(true);
    engine.loadSceneNow("Title");
  }
  std::string write(const std::string& text) {
    const fs::path p = dir.path / "a.replay";
    std::ofstream(p, std::ios::trunc) << text;
    return p.string();
  }
  bool watching() { return ReplayWatch::current(engine) != nullptr; }
};

TEST(ReplayPlaybackTest, NothingTheFileHeldStaysHeldOnceTheWatchIsOver) {
  for (const bool leaveEarly : {false, true}) {
    SCOPED_TRACE(leaveEarly ? "left at tick 10" : "watched to its end");
    Playback p;
    // A match follows the watch, recorded as every match is: it starts with nothing held.
    const fs::path recorded = p.dir.path / "recorded";
    auto recorder = std::make_shared<ReplayRecorder>(p.engine, p.hooks, recorded.string(), PA_VERSION);
    p.engine.addSystem(recorder);
    std::string error;
    ASSERT_TRUE(ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", kBody)), "Pitch", error)) << error;
    p.run(10);
    Input& in = p.engine.input();
    EXPECT_TRUE(in.getKey("joystick button 5"));
    EXPECT_TRUE(in.getKey("joystick button 6"));
    EXPECT_TRUE(LiveBindings::of(p.engine).frozen());
    if (leaveEarly) {
      in.setButton("escape", true, Input::Keyboard);
      p.run(1);
      in.setButton("escape", false, Input::Keyboard);
    }
    ASSERT_GT(p.runUntil([&] { return !p.watching(); }, 400), 0);
    p.run(2);
    EXPECT_EQ(p.engine.scenes().currentName(), "Pitch");
    ASSERT_TRUE(recorder->recording());
    const auto header = replay::loadReplayHeader(recorder->path(), PA_VERSION, isReplayInputName, error);
    ASSERT_TRUE(header) << error;
    EXPECT_TRUE(header->held.empty()) << header->held.front();
    EXPECT_FALSE(in.getKey("joystick button 5"));
    EXPECT_FALSE(in.getKey("joystick button 6"));
    EXPECT_FALSE(in.blocked());
    EXPECT_FALSE(LiveBindings::of(p.engine).frozen());
    // The person's own press is a press again.
    in.setButton("joystick button 6", true, Input::Keyboard);
    p.run(1);
    EXPECT_TRUE(in.getKeyDown("joystick button 6"));
  }
}

TEST(ReplayPlaybackTest, WhereTheRecordingReadNothingThePlaybackReadsNothingAndALoadWaits) {
  Playback p;
  std::string error;
  auto file = replay::loadReplay(p.write(replayText("2 Pitch", kBody)), PA_VERSION, isReplayInputName, error);
  ASSERT_TRUE(file) << error;
  auto player = std::make_shared<ReplayPlayer>(p.engine, p.hooks, std::move(*file), "a.replay");
  player->setQuitWhenDone(false);
  p.engine.addSystem(player);
  p.engine.loadSceneNow("Pitch");
  Input& in = p.engine.input();
  p.run(18);
  EXPECT_TRUE(in.getKey("joystick button 5"));
  // The match asks for the next scene in the tick the card came up in (tick 19).
  p.engine.scenes().loadScene("Title");
  p.run(1);
  EXPECT_EQ(p.engine.scenes().currentName(), "Pitch");
  EXPECT_FALSE(in.blocked());
  p.run(1);  // tick 20
  EXPECT_TRUE(in.blocked());
  EXPECT_FALSE(in.getKey("joystick button 5"));
  p.run(19);  // tick 39
  EXPECT_TRUE(in.blocked());
  EXPECT_EQ(p.engine.scenes().currentName(), "Pitch");
  p.run(1);  // tick 40: the card is gone, the load goes ahead at the tick's end
  EXPECT_FALSE(in.blocked());
  EXPECT_EQ(p.engine.scenes().currentName(), "Title");
}

// The watcher's keys reach the watch, not the game: each speed, and the pad's pass going round.
TEST(ReplayPlaybackTest, TheWatchersKeysSetTheSpeed) {
  Playback p;
  std::string error;
  ASSERT_TRUE(ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", "end 900\n")), "Title", error)) << error;
  p.run(2);
  const std::pair<const char*, int> presses[] = {
      {"2", 2}, {"4", 4}, {"1", 1}, {"joystick button 11", 2}, {"joystick button 11", 4}, {"joystick button 11", 1}};
  for (const auto& [key, speed] : presses) {
    SCOPED_TRACE(key);
    p.engine.input().setButton(key, true, Input::Keyboard);
    p.run(1);
    p.engine.input().setButton(key, false, Input::Keyboard);
    p.run(1);
    EXPECT_EQ(p.engine.watchSpeed(), speed);
    EXPECT_EQ(ReplayWatch::current(p.engine)->speed(), speed);
    EXPECT_FALSE(p.engine.input().getKey(key));
  }
}

// The next mark: at 16 ticks a picture until the game's count grows, then at the speed it had.
TEST(ReplayPlaybackTest, TheNextMarkRunsOnUntilTheGamesCountGrows) {
  Playback p;
  std::string error;
  ASSERT_TRUE(ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", "end 9000\n")), "Title", error)) << error;
  p.run(2);
  ReplayWatch& watch = *ReplayWatch::current(p.engine);
  watch.setSpeed(2);
  p.engine.input().setButton("n", true, Input::Keyboard);
  p.run(1);
  p.engine.input().setButton("n", false, Input::Keyboard);
  p.run(5);
  EXPECT_TRUE(watch.seeking());
  EXPECT_EQ(p.engine.watchSpeed(), 16);
  EXPECT_EQ(watch.status().doing, WatchStatus::Doing::Seeking);
  p.marks = 1;
  p.run(1);
  EXPECT_FALSE(watch.seeking());
  EXPECT_EQ(p.engine.watchSpeed(), 2);
  const auto seeks = p.events("replay_seek");
  ASSERT_EQ(seeks.size(), 2u);
  EXPECT_NE(seeks[0].find(R"("what":"start")"), std::string::npos) << seeks[0];
  EXPECT_NE(seeks[1].find(R"("what":"mark")"), std::string::npos) << seeks[1];
}

TEST(ReplayPlaybackTest, APausedOrBlockedStretchIsRunPastAndMarked) {
  Playback p;
  std::string error;
  ASSERT_TRUE(ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", kBody)), "Title", error)) << error;
  p.run(8);
  EXPECT_EQ(p.engine.watchSpeed(), 1);
  p.engine.time().setTimeScale(0.0f);  // the match's pause
  p.run(1);
  EXPECT_EQ(p.engine.watchSpeed(), 120);
  p.engine.time().setTimeScale(1.0f);
  p.run(1);
  EXPECT_EQ(p.engine.watchSpeed(), 1);
  p.run(15);  // into the card's stretch
  EXPECT_EQ(p.engine.watchSpeed(), 120);
  p.run(20);
  EXPECT_EQ(p.engine.watchSpeed(), 1);
  EXPECT_EQ(p.events("replay_skip").size(), 2u);
}

// The watch's strip along the bottom in the game's words; the end's line (here a cut file's)
// wrapped inside the screen's edges, above the watcher's buttons (their tops at 87 px from the
// bottom of a 720 px screen).
TEST(ReplayPlaybackTest, TheEndsLineIsWrappedInsideTheEdgesAboveTheButtons) {
  Playback p;
  std::string error;
  ASSERT_TRUE(
      ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", "5 down joystick button 5\n")), "Title", error))
      << error;
  Gui& gui = Gui::of(p.engine);
  auto strip = [&] {
    gui.begin(1280, 720);
    ReplayWatch::current(p.engine)->overlayGui(p.engine.scene());
    gui.end();
    EXPECT_EQ(gui.commands().size(), 2u);
    return gui.commands().back();
  };
  const Gui::Command playing = strip();
  EXPECT_EQ(playing.text, "x1");
  EXPECT_LE(playing.rect.y + playing.rect.height, 720.0f);
  EXPECT_GE(playing.rect.y, 720.0f - 87.0f);
  p.run(10);
  const Gui::Command end = strip();
  EXPECT_EQ(end.text, "cut short at second 0, a long line");
  EXPECT_TRUE(end.style.wordWrap);
  EXPECT_GT(end.rect.x, 0.0f);
  EXPECT_LT(end.rect.x + end.rect.width, 1280.0f);
  EXPECT_LE(end.rect.y + end.rect.height, 720.0f - 87.0f);
  EXPECT_GE(end.rect.height, 2.0f * 24.0f) << "room for two lines";
}

// A file with block lines plays with no card of its own; an older one as it was recorded.
// The watcher's own keys (the language) come along into the watch; nothing else of their store.
TEST(ReplayPlaybackTest, TheWatchKeepsTheWatchersOwnKeys) {
  Playback p;
  p.hooks.personalKeys = {"Language"};
  p.engine.services().set(std::make_shared<ReplayShelf>(ReplayShelf{p.dir.path.string(), p.hooks}));
  p.engine.settings().setString("Language", "Polish");
  p.engine.settings().setString("Other", "mine");
  std::string error;
  ASSERT_TRUE(ReplayWatch::start(p.engine, p.write(replayText("2 Pitch", kBody)), "Title", error)) << error;
  EXPECT_EQ(p.engine.settings().getString("Language"), "Polish");
  EXPECT_FALSE(p.engine.settings().hasKey("Other"));
}

TEST(ReplayPlaybackTest, AFileThatRecordsItsBlockingPlaysWithoutCards) {
  for (const int format : {1, 2}) {
    SCOPED_TRACE(format);
    replay::Header h;
    h.formatVersion = format;
    h.settings = {{"Ads", replay::Setting::Kind::Text, "on", 0}, {"fame", replay::Setting::Kind::Number, "", 7}};
    const auto store = ReplayPlayer::settingsFor(h);
    EXPECT_EQ(store->getString("Ads"), format == 1 ? "on" : "off");
    EXPECT_EQ(store->getInt("fame", 0), 7);
  }
}

TEST(ReplayPlaybackTest, AFileNamingASceneTheGameNeverRecordsIsRefused) {
  struct Case {
    const char* scene;
    const char* says;
  };
  const Case cases[] = {
      {"13 Menu", "names scene 13 'Menu', which the game never records"},
      {"0 Title", "names scene 0 'Title', which the game never records"},
      {"2 Menu", "names scene 2 'Menu', which is no scene of this game"},
      {"3 Pitch", "names scene 3 'Pitch', which is no scene of this game"},
      {"2 Nowhere", "names scene 2 'Nowhere', which is no scene of this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Playback p;
    const SettingsStore* own = &p.engine.settings();
    std::string error;
    EXPECT_FALSE(ReplayWatch::start(p.engine, p.write(replayText(c.scene, kBody)), "Title", error));
    EXPECT_EQ(error, c.says);
    EXPECT_FALSE(p.watching());
    EXPECT_EQ(&p.engine.settings(), own);
    p.run(2);
    EXPECT_EQ(p.engine.scenes().currentName(), "Title");
    EXPECT_FALSE(LiveBindings::of(p.engine).frozen());
  }
}

}  // namespace
}  // namespace pa
