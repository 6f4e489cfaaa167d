#pragma once
// A match scene built by the game's own builder, with the scene table around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/CoreGame.h"
#include "match/ScorerTimeHUD.h"
#include "platform/core/Engine.h"
#include "scenes/MatchScene.h"

namespace pa::test {

constexpr float kFrame = 1.0f / 60.0f;

struct MatchFixture : testing::Test {
  Engine engine;
  CoreGame* core = nullptr;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.scenes().add(0, "MenuStart", [](Scene& s) { s.createObject("title"); });
    engine.scenes().add(2, "Match", [](Scene& s) { buildMatchScene(s); });
    engine.scenes().add(3, "NextMatch", [](Scene& s) { s.createObject("next"); });
  }
  void loadMatch() {
    ASSERT_TRUE(engine.loadSceneNow(2));
    core = engine.scene().findObjectOfType<CoreGame>();
    ASSERT_NE(core, nullptr);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  // Runs until `done` holds; returns the frames it took, or -1 after `limit` frames.
  template <class Fn>
  int runUntil(Fn done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      engine.tick(kFrame);
      if (done()) return i;
    }
    return -1;
  }
  std::vector<std::string> events(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      if (l.find("\"event\":\"" + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
  std::vector<Player*> team(const char* tag) {
    std::vector<Player*> out;
    for (GameObject* o : engine.scene().findGameObjectsWithTag(tag)) out.push_back(o->getComponent<Player>());
    return out;
  }
};

}  // namespace pa::test
