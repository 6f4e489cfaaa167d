#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FrontFixture.h"
#include "platform/animation/Skeleton.h"
#include "platform/render/SpriteRenderer.h"

namespace pa::test {
namespace {

vec4 rgb(int r, int g, int b) {
  return vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 255.0f) / 255.0f;
}

// The shirts of a run from the mode menu, which picks no teams.
const vec4 kRunHomeShirt{0.10f, 0.30f, 0.85f, 1.0f};
const vec4 kRunVisitingShirt{0.85f, 0.12f, 0.12f, 1.0f};

struct RunKitsFixture : FrontFixture {
  vec4 shirt(const char* tag) {
    const auto figures = engine.scene().findGameObjectsWithTag(tag);
    EXPECT_FALSE(figures.empty());
    if (figures.empty()) return vec4(-1.0f);
    auto* s = figures[0]->getComponent<Skeleton>();
    return s ? s->materials[0]->getColor() : vec4(-1.0f);
  }
  std::string badge(const char* shield) {
    GameObject* o = engine.scene().find(shield);
    EXPECT_NE(o, nullptr) << shield;
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return r && r->sprite ? r->sprite->name : "";
  }
  // France against EEUU picked on the team-selection screen, then played.
  void playFriendly() {
    engine.settings().setString("KindCompetition", "Friendly");  // as the friendly button writes it
    load("SelectTeams");
    engine.tick(kFrame);
    for (int i = 0; i < 5; ++i) press("joystick button 6");  // the home side down from Italy to France
    press("joystick button 10");
    run(0.3f);
    ASSERT_EQ(currentName(), "Football_Match");
    engine.tick(kFrame);
  }
};

// A friendly dresses its own match only: a run started from the mode menu afterwards, by
// either mode, plays in the run's kits with no badges.
TEST_F(RunKitsFixture, AFriendlysTeamsDressOnlyTheFriendly) {
  struct Case {
    const char* what;
    std::vector<const char*> buttons;  // on the mode menu, one frame each with a second between
    int index;
  };
  const Case cases[] = {
      {"one player", {"joystick button 4", "joystick button 10"}, 2},
      {"two players, stadium 1", {"joystick button 3", "joystick button 10", "joystick button 10"}, 2},
  };
  engine.log().setEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    playFriendly();
    EXPECT_EQ(shirt("PlayerTeam1"), rgb(20, 40, 120));
    EXPECT_EQ(shirt("OponentTeam"), rgb(245, 245, 245));  // EEUU's second kit against France
    EXPECT_EQ(badge("Local Shield"), "France");
    EXPECT_EQ(badge("Visit Shield"), "EEUU");

    load("ModeMenu");
    engine.tick(kFrame);
    for (const char* b : c.buttons) {
      press(b);
      run(1.1f);
    }
    run(7.0f);
    ASSERT_EQ(currentIndex(), c.index);
    engine.tick(kFrame);
    EXPECT_NEAR(glm::length(shirt("PlayerTeam1") - kRunHomeShirt), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(shirt("OponentTeam") - kRunVisitingShirt), 0.0f, 1e-4f);
    EXPECT_EQ(badge("Local Shield"), "");
    EXPECT_EQ(badge("Visit Shield"), "");
  }
}

}  // namespace
}  // namespace pa::test
