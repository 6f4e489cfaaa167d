#include <gtest/gtest.h>

#include <string>

#include "match/MatchFixture.h"
#include "platform/animation/Skeleton.h"

namespace pa::test {
namespace {

vec4 rgb(int r, int g, int b) {
  return vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 255.0f) / 255.0f;
}

struct TeamKitsFixture : MatchFixture {
  vec4 colour(GameObject& figure, int slot) {
    auto* s = figure.getComponent<Skeleton>();
    return s ? s->materials[static_cast<std::size_t>(slot)]->getColor() : vec4(-1.0f);
  }
  std::vector<GameObject*> side(const char* tag) { return engine.scene().findGameObjectsWithTag(tag); }
  GameObject& keeper(const char* tag) { return *engine.scene().findWithTag(tag); }
};

TEST_F(TeamKitsFixture, EachSideWearsTheKitOfTheTeamStoredForItAndKeepersStandApart) {
  struct Case {
    const char* local;
    const char* visit;
    const char* kind;
    vec4 homeShirt, homeShorts, visitingShirt, visitingShorts;
  };
  const vec4 keep(-2.0f);  // the rig's own colour
  const Case cases[] = {
      {"Germany", "Brazil", "Friendly", rgb(240, 240, 240), rgb(20, 20, 20), rgb(250, 210, 0), rgb(0, 70, 170)},
      {"Italy", "Italy", "", rgb(0, 80, 170), rgb(245, 245, 245), rgb(0, 80, 170), rgb(245, 245, 245)},
      // No team file for these names: the default shirts, the rig's shorts.
      {"Player_1", "", "", {0.10f, 0.30f, 0.85f, 1.0f}, keep, {0.85f, 0.12f, 0.12f, 1.0f}, keep},
      // An online match renames both sides to its players before play.
      {"Germany", "Brazil", "Online", {0.10f, 0.30f, 0.85f, 1.0f}, keep, {0.85f, 0.12f, 0.12f, 1.0f}, keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " v " + c.visit + " " + c.kind);
    engine.settings().setString("Local", c.local);
    engine.settings().setString("Visit", c.visit);
    engine.settings().setString("KindCompetition", c.kind);
    loadMatch();
    const vec4 rigShorts{0.15f, 0.15f, 0.2f, 1.0f};
    for (bool visiting : {false, true}) {
      const auto players = side(visiting ? "OponentTeam" : "PlayerTeam1");
      ASSERT_EQ(players.size(), 5u);
      for (GameObject* p : players) {
        const vec4 shirt = visiting ? c.visitingShirt : c.homeShirt;
        const vec4 shorts = visiting ? c.visitingShorts : c.homeShorts;
        EXPECT_NEAR(glm::length(colour(*p, 0) - shirt), 0.0f, 1e-4f) << p->name();
        EXPECT_NEAR(glm::length(colour(*p, 2) - (shorts == keep ? rigShorts : shorts)), 0.0f, 1e-4f) << p->name();
      }
    }
    const vec4 homeKeeper = colour(keeper("GoalKeeper"), 0);
    const vec4 visitingKeeper = colour(keeper("GoalKeeper_Opponent"), 0);
    for (const vec4& k : {homeKeeper, visitingKeeper}) {
      EXPECT_GT(glm::length(vec3(k) - vec3(c.homeShirt)), 0.4f);
      EXPECT_GT(glm::length(vec3(k) - vec3(c.visitingShirt)), 0.4f);
    }
    EXPECT_GT(glm::length(vec3(homeKeeper) - vec3(visitingKeeper)), 0.4f);
    // A keeper keeps the team's shorts.
    EXPECT_EQ(colour(keeper("GoalKeeper"), 2), colour(*side("PlayerTeam1")[0], 2));
  }
}

}  // namespace
}  // namespace pa::test
