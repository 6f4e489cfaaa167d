/*
 * Registers four scenes for each test but loads none, leaving the test to call loadMatch before it
 * uses core or team and then to step frames through EngineTicks.
 */
#pragma once
// A match scene built by the game's own builder, with the scene table around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTicks.h"
#include "match/CoreGame.h"
#include "match/ScorerTimeHUD.h"
#include "platform/core/Engine.h"
#include "scenes/MatchScene.h"

namespace pa::test {

constexpr float kFrame = 1.0f / 60.0f;

struct MatchFixture : testing::Test, EngineTicks {
  // Null until loadMatch runs; each load looks it up again, so pointers taken from an earlier
  // match must be fetched anew.
  CoreGame* core = nullptr;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.scenes().add(0, "MenuStart", [](Scene& s) { s.createObject("title"); });
    engine.scenes().add(1, "ModeMenu", [](Scene& s) { s.createObject("menu"); });
    // Index 2 is the one loadMatch asks for.
    engine.scenes().add(2, "Match", [](Scene& s) { buildMatchScene(s); });
    engine.scenes().add(3, "NextMatch", [](Scene& s) { s.createObject("next"); });
  }
  void loadMatch() {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(engine.loadSceneNow(2));
    core = engine.scene().findObjectOfType<CoreGame>();
    ASSERT_NE(core, nullptr);
  }
  std::vector<Player*> team(const char* tag) {
    std::vector<Player*> out;
    for (GameObject* o : engine.scene().findGameObjectsWithTag(tag)) out.push_back(o->getComponent<Player>());
    return out;
  }
};

}  // namespace pa::test
