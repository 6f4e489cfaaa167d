#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "frontend/TeamFile.h"
#include "match/KitColours.h"
#include "match/MatchFixture.h"
#include "platform/animation/Skeleton.h"
#include "platform/resources/Resources.h"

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
      // Outside a friendly both sides may pick one team: the visitors change into their second kit.
      {"Italy", "Italy", "", rgb(0, 80, 170), rgb(245, 245, 245), rgb(245, 245, 245), rgb(0, 80, 170)},
      // No team file for these names: the default shirts, the rig's shorts.
      {"Player_1", "", "", {0.10f, 0.30f, 0.85f, 1.0f}, keep, {0.85f, 0.12f, 0.12f, 1.0f}, keep},
      // An online match wears the teams both players chose.
      {"Germany", "Brazil", "Online", rgb(240, 240, 240), rgb(20, 20, 20), rgb(250, 210, 0), rgb(0, 70, 170)},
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

constexpr const char* kTeams[] = {"France", "England", "Spain", "Brazil", "Argentina", "Italy", "EEUU", "Germany"};

TeamFile shippedTeam(const std::string& name) {
  std::ifstream in(std::string(PA_SOURCE_DIR) + "/assets/Teams/" + name + ".xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TeamFile t;
  std::string error;
  EXPECT_TRUE(readTeamFile(text, t, error)) << name << ": " << error;
  return t;
}

// Every pairing of the eight teams, each side at home once, and each team against itself: on
// the pitch no two of the four shirts (both sides, both keepers) are alike, and the visitors
// change exactly where their first shirt is too close to the home one.
TEST_F(TeamKitsFixture, NoPairingOfTheEightTeamsClashesOnThePitch) {
  // The pairings whose first shirts clash: navy and royal blue, white and white.
  const std::set<std::pair<std::string, std::string>> clashing = {
      {"France", "EEUU"}, {"France", "Italy"}, {"Italy", "EEUU"}, {"England", "Germany"}};
  const auto clashes = [&](const std::string& a, const std::string& b) {
    return a == b || clashing.count({a, b}) || clashing.count({b, a});
  };
  engine.log().setEcho(false);
  for (const char* home : kTeams) {
    for (const char* visit : kTeams) {
      SCOPED_TRACE(std::string(home) + " v " + visit);
      engine.settings().setString("Local", home);
      engine.settings().setString("Visit", visit);
      engine.settings().setString("KindCompetition", std::string(home) == visit ? "" : "Friendly");
      loadMatch();
      const TeamFile h = shippedTeam(home);
      const TeamFile v = shippedTeam(visit);
      const bool change = clashes(home, visit);
      EXPECT_EQ(shirtsClash(h.colours[0], v.colours[0]), change);
      GameObject& homePlayer = *side("PlayerTeam1")[0];
      for (GameObject* p : side("OponentTeam")) {
        for (int slot : {0, 2, 3}) {  // shirt, shorts, socks
          const vec4 want =
              change ? v.second[static_cast<std::size_t>(slot)] : v.colours[static_cast<std::size_t>(slot)];
          EXPECT_NEAR(glm::length(colour(*p, slot) - want), 0.0f, 1e-4f) << p->name() << " slot " << slot;
        }
      }
      EXPECT_NEAR(glm::length(colour(homePlayer, 0) - h.colours[0]), 0.0f, 1e-4f);
      const vec4 worn[] = {colour(homePlayer, 0), colour(*side("OponentTeam")[0], 0), colour(keeper("GoalKeeper"), 0),
                           colour(keeper("GoalKeeper_Opponent"), 0)};
      for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
          EXPECT_GE(colourDistance(worn[a], worn[b]), kKitClashDistance) << "shirts " << a << " and " << b;
        }
      }
    }
  }
}

// Team files written before the second kit still dress a match: a clash then stays a clash,
// since there is nothing to change into, but nothing else is lost.
TEST_F(TeamKitsFixture, TeamFilesWithoutASecondKitStillDressTheMatch) {
  const std::string folder = testing::TempDir() + "/pa_old_teams";
  std::filesystem::create_directories(folder + "/Teams");
  for (const char* team : {"France", "EEUU"}) {
    std::ifstream in(std::string(PA_SOURCE_DIR) + "/assets/Teams/" + team + ".xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto from = text.find("<colors2>");
    const auto to = text.find("</colors2>");
    ASSERT_NE(from, std::string::npos);
    text.erase(from, to + std::string("</colors2>").size() - from);
    std::ofstream(folder + "/Teams/" + team + ".xml") << text;
  }
  addResourceFolder(engine, folder);
  engine.settings().setString("Local", "France");
  engine.settings().setString("Visit", "EEUU");
  engine.settings().setString("KindCompetition", "Friendly");
  loadMatch();
  EXPECT_EQ(colour(*side("PlayerTeam1")[0], 0), rgb(20, 40, 120));
  EXPECT_EQ(colour(*side("OponentTeam")[0], 0), rgb(25, 40, 95));
  EXPECT_EQ(colour(*side("OponentTeam")[0], 3), rgb(178, 34, 52));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pa::test
