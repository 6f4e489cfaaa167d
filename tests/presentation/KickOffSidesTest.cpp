// At the kick-off the screen says who plays which side and which way it attacks, in the side's
// shirt colour: one line for the one person, two in a two-player match, in either language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FrontFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "presentation/KickOffSides.h"
#include "scenes/PitchGeometry.h"
#include "texts/Texts.h"

namespace pa::test {
namespace {

using KickOffSidesFixture = FrontFixture;

// Each case loads a scene in one language and compares the lines, their colours and the recorded
// events. The number of expected lines drives the checks: with one, the second line object must be
// hidden and a single event told.
TEST_F(KickOffSidesFixture, EachPersonIsToldTheirSideAndWayInTheirShirtColour) {
  struct Case {
    const char* scene;
    const char* language;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Stadium1", "English", {"YOU: BLUE   \u2190 ATTACK LEFT"}},
      {"Stadium1", "Polish", {"TY: NIEBIESCY   \u2190 ATAK W LEWO"}},
      {"TwoPlayerMatch", "English", {"PERSON 1: BLUE   \u2190 ATTACK LEFT", "PERSON 2: RED   ATTACK RIGHT \u2192"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.language);
    // Set before the load, so the language is already chosen when the scene is built.
    engine.settings().setString(kLanguageKey, c.language);
    load(c.scene);
    run(0.1f);
    auto* sides = engine.scene().findObjectOfType<KickOffSides>();
    ASSERT_NE(sides, nullptr);
    // The words follow the picture: the home side's way is from its goal to the other's.
    const Camera& cam = *Camera::main(engine.scene());
    // Both goals are projected to the screen and their x compared, so the direction comes from the
    // camera and not from the pitch's axes.
    const bool leftward =
        cam.worldToScreenPoint(pitch::visitingGoalCentre()).x < cam.worldToScreenPoint(pitch::homeGoalCentre()).x;
    ASSERT_TRUE(leftward) << "the cases expect the home side to attack to the left";
    for (std::size_t i = 0; i < 2; ++i) {
      Text* line = sides->lines[i];
      const bool used = i < c.lines.size();
      EXPECT_EQ(line->gameObject().activeSelf(), used);
      if (!used) continue;
      EXPECT_EQ(line->text, c.lines[i]);
      // The shirt's own colour (lifted when too dark to read on the plate).
      const vec4 shirt = sides->shirts[i];
      EXPECT_GT(glm::dot(vec3(line->color), vec3(shirt)), 0.0f);
      // Lifting changes the shade, so only the order of red and blue is compared: a blue shirt
      // must not give a line with more red than blue.
      EXPECT_EQ(line->color.x > line->color.z, shirt.x > shirt.z);
    }
    const auto told = events("sides");
    ASSERT_EQ(told.size(), c.lines.size());
    EXPECT_NE(told[0].find(R"("person":1,"side":"home","attack":"left")"), std::string::npos) << told[0];
    if (told.size() > 1) {
      EXPECT_NE(told[1].find(R"("person":2,"side":"visiting","attack":"right")"), std::string::npos);
    }
    // 0.1 s has already run, so a full kShowSeconds more goes past the end of the display.
    run(KickOffSides::kShowSeconds);
    EXPECT_FALSE(sides->lines[0]->gameObject().activeSelf()) << "gone once play is under way";
    // Otherwise the next case would count this one's events too and fail on the size.
    engine.events().clear();
  }
}

TEST(KickOffSidesTest, TheWayIsReadOffTheCameraPicture) {
  Engine engine;
  engine.loadSceneNow([](Scene& s) {
    GameObject& cam = s.createObject("cam");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0.0f, 10.0f, -20.0f});
    cam.transform().setEulerAngles({30.0f, 0.0f, 0.0f});  // looking down the +z way
  });
  struct Case {
    vec3 to;
    const char* way;
  };
  // The camera looks along +z, so +x is right and +z is up on the screen. Each target also strays
  // 1 unit on the other axis, so the larger move has to decide: (-8, 0, 1) is left, not up.
  const Case cases[] = {{{-8.0f, 0.0f, 1.0f}, "left"},
                        {{8.0f, 0.0f, -1.0f}, "right"},
                        {{1.0f, 0.0f, 8.0f}, "up"},
                        {{-1.0f, 0.0f, -8.0f}, "down"}};
  for (const Case& c : cases) EXPECT_STREQ(KickOffSides::screenWay(engine.scene(), vec3(0.0f), c.to), c.way) << c.way;
}

TEST(KickOffSidesTest, ALineIsInTheShirtsColourLiftedOnlyWhenTooDarkToRead) {
  struct Case {
    vec4 shirt;
    vec4 line;
  };
  // The dark blue is mixed 35 % toward white: 0 becomes 0.35, 0.4 becomes 0.4 + 0.6 * 0.35 = 0.61,
  // and alpha stays 1. The two brighter shirts come back unchanged.
  const Case cases[] = {{{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {{0.98f, 0.85f, 0.10f, 1.0f}, {0.98f, 0.85f, 0.10f, 1.0f}},
                        {{0.0f, 0.0f, 0.4f, 1.0f}, {0.35f, 0.35f, 0.61f, 1.0f}}};
  for (const Case& c : cases) {
    const vec4 got = KickOffSides::lineColour(c.shirt);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.line[i], 1e-3f) << i;
  }
}

TEST(KickOffSidesTest, AShirtIsNamedByTheNearestColourAPersonWouldSay) {
  Engine engine;
  struct Case {
    vec4 shirt;
    const char* name;
  };
  // Three of the shirts have blue as their strongest channel, so that alone can't name them: NAVY,
  // BLUE and SKY BLUE differ in how bright the whole colour is.
  const Case cases[] = {{{1.0f, 1.0f, 1.0f, 1.0f}, "WHITE"},   {{0.05f, 0.08f, 0.30f, 1.0f}, "NAVY"},
                        {{0.15f, 0.35f, 0.90f, 1.0f}, "BLUE"}, {{0.50f, 0.75f, 1.00f, 1.0f}, "SKY BLUE"},
                        {{0.90f, 0.10f, 0.10f, 1.0f}, "RED"},  {{1.00f, 0.90f, 0.00f, 1.0f}, "YELLOW"}};
  for (const Case& c : cases) EXPECT_EQ(KickOffSides::colourName(engine, c.shirt), c.name);
}

}  // namespace
}  // namespace pa::test
