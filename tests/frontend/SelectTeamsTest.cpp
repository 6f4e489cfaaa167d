#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineTicks.h"
#include "frontend/MenuPlayerFadeControl.h"
#include "frontend/NavigationButtons.h"
#include "frontend/SelectTeamManager.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "scenes/SelectTeamsScene.h"

namespace pa::test {
namespace {

// The team-selection scene as the game builds it.
struct SelectTeamsFixture : testing::Test, EngineTicks {
  SelectTeamManager* home = nullptr;
  SelectTeamManager* visiting = nullptr;
  std::string folder;

  void SetUp() override {
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.scenes().add(10, "SelectTeams", buildSelectTeamsScene);
  }
  // Team files written here are read before the game's own.
  void writeTeam(const std::string& name, const std::string& xml) {
    if (folder.empty()) {
      folder = testing::TempDir() + "/pa_teams_" + testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::create_directories(folder + "/Teams");
      addResourceFolder(engine, folder);
    }
    std::ofstream(folder + "/Teams/" + name + ".xml") << xml;
  }
  void load(const char* kind = "") {
    engine.settings().setString("KindCompetition", kind);
    ASSERT_TRUE(engine.loadSceneNow("SelectTeams"));
    run(1);
    auto managers = engine.scene().findObjectsOfType<SelectTeamManager>();
    ASSERT_EQ(managers.size(), 2u);
    home = managers[0]->localOrVisiting_PlayerSetting == "Local" ? managers[0] : managers[1];
    visiting = home == managers[0] ? managers[1] : managers[0];
  }
  void put(SelectTeamManager& m, int index) {
    m.index = index;
    m.IndexChanged();
  }
  std::string stored(const char* key) { return engine.settings().getString(key); }
  vec4 material(SelectTeamManager& m, int slot) {
    return m.meshPlayer->materials[static_cast<std::size_t>(slot)]->getColor();
  }
};

TEST_F(SelectTeamsFixture, BothSidesStartOnTheirTeamsWithShieldsAndStoredNames) {
  load();
  EXPECT_EQ(stored("Local"), "Italy");
  EXPECT_EQ(stored("Visit"), "EEUU");
  EXPECT_EQ(stored("CupTeam"), "Italy");
  ASSERT_NE(home->escudo, nullptr);
  ASSERT_NE(home->escudo->sprite, nullptr);
  EXPECT_EQ(home->escudo->sprite->name, "Italy");
  EXPECT_EQ(visiting->escudo->sprite->name, "EEUU");
  const auto teams = events("team");
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_NE(teams[0].find(R"("side":"home","team":"Italy")"), std::string::npos);
  EXPECT_NE(teams[1].find(R"("side":"visiting","team":"EEUU")"), std::string::npos);
}

TEST_F(SelectTeamsFixture, ArrowsWrapAtBothEndsAndSkipTheOtherSidesTeamOnlyInAFriendly) {
  struct Case {
    const char* kind;
    bool moveHome;
    int from, other;
    bool up;
    const char* expected;
  };
  const Case cases[] = {
      {"", true, 0, 6, false, "Germany"},  // Down from France wraps to the last team
      {"", true, 7, 6, true, "France"},    // Up from Germany wraps to the first
      {"", false, 0, 5, false, "Germany"},
      {"", false, 7, 5, true, "France"},
      {"", true, 5, 6, true, "EEUU"},                 // not a friendly: both sides may hold EEUU
      {"Friendly", true, 5, 6, true, "Germany"},      // home Italy skips the visitors' EEUU
      {"Friendly", false, 6, 5, false, "Argentina"},  // visitors EEUU skip the home side's Italy
      {"Friendly", true, 7, 0, true, "England"},      // the skip also wraps
      {"Friendly", false, 0, 7, false, "EEUU"},
      {"Friendly", true, 5, 1, true, "EEUU"},  // nothing to skip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.moveHome ? " home " : " visiting ") + std::to_string(c.from) +
                 (c.up ? " up" : " down"));
    load(c.kind);
    SelectTeamManager& moved = c.moveHome ? *home : *visiting;
    SelectTeamManager& still = c.moveHome ? *visiting : *home;
    put(still, c.other);
    put(moved, c.from);
    c.up ? moved.Up() : moved.Down();
    EXPECT_STREQ(moved.team(), c.expected);
    EXPECT_EQ(stored(c.moveHome ? "Local" : "Visit"), c.expected);
    EXPECT_EQ(moved.escudo->sprite->name, c.expected);
  }
}

TEST_F(SelectTeamsFixture, AChangeDyesThePreviewFigureFromTheTeamFileAndSparks) {
  load();
  visiting->ps->clear();
  put(*visiting, 3);  // Brazil: yellow shirt, blue shorts
  EXPECT_NEAR(glm::length(material(*visiting, 0) - vec4(250, 210, 0, 255) / 255.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(material(*visiting, 2) - vec4(0, 70, 170, 255) / 255.0f), 0.0f, 1e-4f);
  EXPECT_EQ(visiting->meshPlayer->materials[0]->getColor("_UnlitColor"), material(*visiting, 0));
  // The home figure is a figure of its own.
  EXPECT_NEAR(glm::length(material(*home, 0) - vec4(0, 80, 170, 255) / 255.0f), 0.0f, 1e-4f);
  run(1);
  EXPECT_FALSE(visiting->ps->particles().empty());
}

// The visitors' figure wears what the visitors will wear on the pitch: their second kit
// against a home shirt too close to their first, and their first again once the home side
// picks another team.
TEST_F(SelectTeamsFixture, TheVisitorsFigureShowsTheKitTheyWillWear) {
  const auto rgb = [](int r, int g, int b) { return vec4(r, g, b, 255) / 255.0f; };
  struct Case {
    bool moveHome;
    int to;
    vec4 homeShirt, visitingShirt, visitingShorts;
  };
  const Case cases[] = {
      // Italy v EEUU as the screen opens: EEUU change into white.
      {true, 5, rgb(0, 80, 170), rgb(245, 245, 245), rgb(25, 40, 95)},
      {true, 3, rgb(250, 210, 0), rgb(25, 40, 95), rgb(245, 245, 245)},    // Brazil at home: EEUU's own navy
      {true, 0, rgb(20, 40, 120), rgb(245, 245, 245), rgb(25, 40, 95)},    // France at home: white again
      {false, 7, rgb(20, 40, 120), rgb(240, 240, 240), rgb(20, 20, 20)},   // Germany away: their own white
      {true, 1, rgb(245, 245, 245), rgb(0, 110, 70), rgb(245, 245, 245)},  // England at home: Germany in green
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(home->team()) + " v " + visiting->team() + ", then " + (c.moveHome ? "home " : "away ") +
                 std::to_string(c.to));
    put(c.moveHome ? *home : *visiting, c.to);
    EXPECT_NEAR(glm::length(material(*home, 0) - c.homeShirt), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(material(*visiting, 0) - c.visitingShirt), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(material(*visiting, 2) - c.visitingShorts), 0.0f, 1e-4f);
    // The chooser's own colour table stays the team file's first kit.
    EXPECT_NE(visiting->colorsTeam[0], vec4(245, 245, 245, 255) / 255.0f);
  }
}

TEST_F(SelectTeamsFixture, ShortAndDamagedTeamFilesKeepWhatTheyDoNotGive) {
  writeTeam("Spain",
            "<team><colors><color red=\"255\" green=\"0\" blue=\"0\"/><color red=\"0\" green=\"255\" blue=\"0\"/>"
            "<color red=\"0\" green=\"0\" blue=\"255\"/></colors><players><p/></players></team>");
  writeTeam("France", "<team><colors>");
  load();
  const vec4 italySocks = material(*home, 3);
  put(*home, 2);  // Spain: three colours over Italy's five
  EXPECT_EQ(stored("Local"), "Spain");
  EXPECT_EQ(material(*home, 0), vec4(1, 0, 0, 1));
  EXPECT_EQ(material(*home, 2), vec4(0, 0, 1, 1));
  EXPECT_EQ(material(*home, 3), italySocks);  // the fourth keeps the previous team's fourth
  engine.log().setEcho(false);
  for (int i = 0; i < 2; ++i) {
    put(*home, 0);  // France: malformed, chosen twice
    EXPECT_EQ(stored("Local"), "France");
    EXPECT_EQ(material(*home, 0), vec4(1, 0, 0, 1));  // still dressed as Spain
    put(*home, 2);
  }
  int reports = 0;
  for (const auto& l : engine.log().lines()) reports += l.find("Teams/France") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(SelectTeamsFixture, TheFirstKitIsNeverTransparentBlackWhenAFileIsShort) {
  // The first team read gives two colours: the other materials keep the figure's own.
  writeTeam("Italy",
            "<team><colors><color red=\"255\" green=\"0\" blue=\"0\"/><color red=\"0\" green=\"255\" blue=\"0\"/>"
            "</colors><players><p/></players></team>");
  load();
  EXPECT_EQ(material(*home, 0), vec4(1, 0, 0, 1));
  EXPECT_EQ(material(*home, 4).w, 1.0f);
  EXPECT_NE(material(*home, 4), vec4(0.0f));
}

TEST_F(SelectTeamsFixture, TheCarouselCrossFadesToEEUUThenEngland) {
  load();
  auto* carousel = engine.scene().findObjectOfType<MenuPlayerFadeControl>();
  ASSERT_NE(carousel, nullptr);
  ASSERT_TRUE(carousel->ready());
  const vec3 front = carousel->transform().position();
  auto kitOf = [](const std::shared_ptr<Material>& m) { return m->mainTexture ? m->mainTexture->path : std::string(); };
  run(60 * 3 + 30);  // 3.5 s: mid cross-fade
  EXPECT_NE(kitOf(carousel->matTrajeBack).find("player_EEUU_texture"), std::string::npos);
  EXPECT_LT(carousel->matTraje->getColor().w, 0.7f);
  EXPECT_GT(carousel->matTrajeBack->getColor().w, 0.3f);
  EXPECT_EQ(carousel->matTraje->shader, "Transparent/Diffuse");
  // The second figure glides from one unit behind toward the front one.
  const float gap = glm::length(carousel->backGuy->transform().position() - front);
  EXPECT_GT(gap, 0.2f);
  EXPECT_LT(gap, 0.8f);
  run(60);  // 4.5 s
  EXPECT_NE(kitOf(carousel->matTraje).find("player_EEUU_texture"), std::string::npos);
  run(40);  // 5.2 s: a new cycle
  EXPECT_EQ(carousel->matTraje->shader, "Mobile/Diffuse");
  EXPECT_FLOAT_EQ(carousel->matTrajeBack->getColor().w, 0.0f);
  EXPECT_NEAR(glm::length(carousel->backGuy->transform().position() - (front - carousel->transform().forward())), 0.0f,
              1e-4f);
  run(60 * 4);  // 9.2 s
  EXPECT_NE(kitOf(carousel->matTraje).find("player_England_texture"), std::string::npos);
  // The skin keeps its colour under the fade.
  EXPECT_GT(glm::length(vec3(carousel->matCarne->getColor()) - vec3(1.0f)), 0.1f);
}

TEST(MenuPlayerFadeControlTest, AFigureWithFewerThanTwoMaterialsIsLeftAlone) {
  EngineTicks t;
  t.engine.log().setEcho(false);
  MenuPlayerFadeControl* carousel = nullptr;
  auto one = std::make_shared<Material>();
  one->setColor(vec4(0.3f, 0.3f, 0.3f, 1.0f));
  t.engine.loadSceneNow([&](Scene& s) {
    GameObject& back = s.createObject("back");
    back.addComponent<Skeleton>().materials = {std::make_shared<Material>(), std::make_shared<Material>()};
    GameObject& front = s.createObject("front");
    front.addComponent<Skeleton>().materials = {one};
    carousel = &front.addComponent<MenuPlayerFadeControl>();
    carousel->backGuy = &back;
  });
  t.run(60 * 6);
  EXPECT_FALSE(carousel->ready());
  EXPECT_EQ(one->getColor(), vec4(0.3f, 0.3f, 0.3f, 1.0f));
  EXPECT_EQ(carousel->indexTeam, 1);
}

}  // namespace
}  // namespace pa::test
