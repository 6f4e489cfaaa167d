#pragma once
// The game's own scene table in a headless engine: the real title, menu, stadiums and end
// screen, with the recording sound backend and the event log kept in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GlobalControl.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "scenes/SceneTable.h"

namespace pa::test {

struct FrontFixture : testing::Test {
  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    registerScenes(engine);
  }
  void load(std::string_view name) { ASSERT_TRUE(engine.loadSceneNow(name)); }
  void run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  // Presses a button (or key) for one frame.
  void press(const std::string& name) {
    engine.input().setButton(name, true);
    engine.tick(kFrame);
    engine.input().setButton(name, false);
  }
  void coin(bool high) { engine.input().setAxis("Horizontal", high ? 1.0f : 0.0f); }
  GlobalControl& global() { return *GlobalControl::Instance(engine); }
  NullAudioBackend& sounds() { return dynamic_cast<NullAudioBackend&>(audioBackend(engine)); }
  std::vector<std::string> events(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      if (l.find("\"event\":\"" + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
  int currentIndex() { return engine.scenes().currentIndex(); }
  const std::string& currentName() { return engine.scenes().currentName(); }
  // Scaled time since the current scene loaded.
  double sceneTime() { return engine.scene().timeSinceLoad(); }
};

}  // namespace pa::test
