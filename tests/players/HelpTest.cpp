// The newcomer's help: the setting that turns it on, the ring that stays, the push that goes
// after the ball, the long ball and the aimed shot, and the team-mate who presses.
#include <cmath>
#include <string>

#include "match/MatchHelp.h"
#include "platform/persist/SettingsStore.h"
#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;

TEST(MatchHelp, OnByDefaultOnEasyOnlyAndAsStoredOtherwise) {
  struct Case {
    const char* level;  // nullptr: never written
    const char* help;   // nullptr: never written
    bool want;
  };
  const Case cases[] = {
      {"Easy", nullptr, true},   {"Medium", nullptr, false}, {"Hard", nullptr, false},
      {nullptr, nullptr, false}, {"Easy", "off", false},     {"Medium", "on", true},
      {"Hard", "on", true},      {"Easy", "yes", true},      {"Medium", "yes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level ? c.level : "-") + "/" + (c.help ? c.help : "-"));
    auto store = SettingsStore::inMemory();
    if (c.level) store->setString("LevelOfDifficulty", c.level);
    if (c.help) store->setString(kHelpKey, c.help);
    EXPECT_EQ(matchHelp(*store), c.want);
  }
}

struct HelpFixture : PlayerFixture {
  GameObject* goal = nullptr;  // the goal the home side attacks, at z = 30
  void pitch(const std::vector<Spot>& homeSpots, const std::vector<Spot>& awaySpots, bool help) {
    build(homeSpots, awaySpots);
    core->help = help;
    goal = &engine.scene().createObject("goal");
    goal->transform().setPosition({0.0f, 0.0f, 30.0f});
    goal->transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // its forward looks into the pitch
    for (Player* p : home) p->goalPosition = goal;
  }
  std::vector<std::string> lines(const char* kind) {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      if (l.find(std::string("\"event\":\"") + kind + "\"") != std::string::npos) out.push_back(l);
    }
    return out;
  }
  GameObject* steered() const { return ball->inputPlayer; }
};

// With help the ring stays on its player until a team-mate takes the ball or another is clearly
// nearer and the ring has stayed a while; without help it goes to the nearest every half second.
TEST_F(HelpFixture, TheRingStaysUntilATeamMateIsClearlyBetterPlacedOrHasTheBall) {
  for (bool help : {false, true}) {
    SCOPED_TRACE(help ? "help" : "no help");
    pitch({{{0, 0, 3}}, {{0, 0, -5}}, {{8, 0, 0}}}, {}, help);
    placeBall({0, 0, 0});
    for (Player* p : home) p->setEnabled(false);  // they stand where the test puts them
    run(40);
    ASSERT_EQ(steered(), &home[0]->gameObject());
    // Somewhat nearer is not enough with help.
    home[1]->transform().setPosition({0, 0, -1.5f});
    run(40);
    EXPECT_EQ(steered(), help ? &home[0]->gameObject() : &home[1]->gameObject());
    // Clearly nearer, but only after the ring has stayed five seconds; after that, nearer by
    // less than eight units is still not clearly nearer, even at less than half the distance.
    pitch({{{0, 0, 3}}, {{0, 0, -5}}, {{8, 0, 0}}}, {}, help);
    placeBall({0, 0, 0});
    for (Player* p : home) p->setEnabled(false);
    run(40);
    home[0]->transform().setPosition({0, 0, 12});
    home[1]->transform().setPosition({0, 0, -1});
    run(4 * 60);
    EXPECT_EQ(steered(), help ? &home[0]->gameObject() : &home[1]->gameObject());
    home[0]->transform().setPosition({0, 0, 10});
    home[1]->transform().setPosition({0, 0, -4});
    run(2 * 60);
    EXPECT_EQ(steered(), help ? &home[0]->gameObject() : &home[1]->gameObject());
    home[0]->transform().setPosition({0, 0, 12});
    home[1]->transform().setPosition({0, 0, -1});
    run(36);
    EXPECT_EQ(steered(), &home[1]->gameObject());
    // A team-mate far away takes the ball: the ring goes with it at once.
    ball->owner = &home[2]->gameObject();
    run(2);
    EXPECT_EQ(steered(), help ? &home[2]->gameObject() : &home[1]->gameObject());
    ball->owner = nullptr;
    if (!help) continue;
    // One that has just shot and cannot take the ball for a while keeps the ring too.
    home[2]->temporallyUnselectable = true;
    home[2]->timeToBeSelectable = 2.0f;
    run(35);
    EXPECT_EQ(steered(), &home[2]->gameObject());
  }
}

// With two people each person's ring keeps its own time: the other side's ring moving does not
// hold this one back.
TEST_F(HelpFixture, EachPersonsRingKeepsItsOwnTime) {
  build({{{0, 0, 3}}, {{0, 0, -5}}}, {{{0.6f, 0, 0}}, {{-0.6f, 0, 0}}}, true);
  core->help = true;
  placeBall({0, 0, 0});
  for (auto* team : {&home, &away}) {
    for (Player* p : *team) p->setEnabled(false);
  }
  run(40);
  ASSERT_EQ(steered(), &home[0]->gameObject());
  home[0]->transform().setPosition({0, 0, 12});
  home[1]->transform().setPosition({0, 0, -1});
  // The visitors pass the ball between them every second and a half, moving person 2's ring.
  for (int i = 0; i < 4; ++i) {
    ball->owner = &away[i % 2]->gameObject();
    run(90);
  }
  EXPECT_EQ(steered(), &home[1]->gameObject());
}

// A push roughly toward the ball or the attacked goal goes after a ball the computer holds;
// a push away from both is the person's own run. Without help the stick is obeyed.
TEST_F(HelpFixture, APushTowardTheGoalOrTheBallGoesAfterTheComputersBall) {
  struct Case {
    const char* name;
    bool help;
    vec3 from;        // the steered player, facing up the pitch
    vec3 carrier;     // the computer's carrier, facing right; the ball 0.8 in front of it
    const char* key;  // person 1's direction held
    bool chases;
  };
  const Case cases[] = {
      {"toward the goal, help", true, {0, 0, 0}, {10, 0, -4}, "joystick button 5", true},
      {"toward the goal, no help", false, {0, 0, 0}, {10, 0, -4}, "joystick button 5", false},
      {"toward the ball, help", true, {0, 0, 0}, {10, 0, -4}, "joystick button 3", true},
      {"away from both, help", true, {0, 0, 0}, {10, 0, -4}, "joystick button 4", false},
      {"back, the ball square across, help", true, {0, 0, -10}, {7.2f, 0, -10}, "joystick button 6", false},
      {"right, the goal up and to the right, help", true, {-10, 0, 0}, {-14, 0, -4}, "joystick button 3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pitch({{c.from}}, {{c.carrier, 90.0f}}, c.help);
    away[0]->setEnabled(false);  // the carrier stands still
    run(31);
    ASSERT_EQ(steered(), &home[0]->gameObject());
    home[0]->transform().setPosition(c.from);
    home[0]->transform().setEulerAngles({0, 0, 0});
    ball->owner = &away[0]->gameObject();
    const vec3 at{c.carrier.x + 0.8f, 0, c.carrier.z};
    placeBall(at);
    press(c.key, true);
    run(90);
    press(c.key, false);
    const vec3 now = home[0]->transform().position();
    const float gap = glm::length(vec3(now.x - at.x, 0, now.z - at.z));
    if (c.chases) {
      EXPECT_LT(gap, 3.0f);
    } else {
      EXPECT_GT(gap, 8.0f);
    }
  }
  // With the ball, a push toward the goal runs at the goal itself (here a push to the right
  // with the goal up and to the right: the player turns up the pitch).
  pitch({{{-8, 0, 20}}}, {}, true);
  goal->transform().setPosition({12, 0, 30});
  run(31);
  home[0]->transform().setEulerAngles({0, 90, 0});
  ball->owner = &home[0]->gameObject();
  press("joystick button 3", true);
  run(60);
  press("joystick button 3", false);
  EXPECT_GT(home[0]->transform().position().z, 21.0f);
}

// From far out a person's shot is a long ball toward the attacked goal; near it, a shot is
// never a soft tap and is aimed beside the keeper's centre. Without help the bar decides.
TEST_F(HelpFixture, AFarShotIsALongBallAndANearOneIsAimedAndStrong) {
  struct Case {
    const char* name;
    bool help;
    float z;  // where the shooter stands, 30 - z from the goal
    bool longBall;
    float power;  // ground speed
  };
  const Case cases[] = {
      {"far, help", true, 0.0f, true, 20.0f},
      {"far, no help", false, 0.0f, false, 10.0f},
      {"near, help", true, 15.0f, false, 16.0f},
      {"near, no help", false, 15.0f, false, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pitch({{{3, 0, c.z}, 20.0f}}, {}, c.help);
    run(1);
    engine.events().clear();
    Player& p = *home[0];
    p.transform().setEulerAngles({0, 20, 0});  // facing off the goal, to the right
    p.barPosition = 20;                        // a tap: the bar's power is the least, 10
    ball->owner = &p.gameObject();
    placeBall(p.transform().position() + p.transform().forward() * 0.8f);
    p._eventShoot();
    const vec3 v = body().velocity();
    const vec3 flatV{v.x, 0.0f, v.z};
    EXPECT_EQ(ball->owner, nullptr);
    EXPECT_EQ(p.barPosition, 0);
    EXPECT_EQ(lines("long_ball").size(), c.longBall ? 1u : 0u);
    EXPECT_EQ(lines("shot").size(), c.longBall ? 0u : 1u);
    EXPECT_NEAR(glm::length(flatV), c.power, 1e-3f);
    const vec3 from = ball->transform().position();
    if (c.longBall) {
      // Straight at the goal, rising as a lofted pass does.
      EXPECT_LT(angle(flatV, vec3(-from.x, 0, 30 - from.z)), 1.0f);
      EXPECT_NEAR(v.y, c.power * 0.35f, 1e-3f);
    } else if (c.help) {
      // At a point 1.8 units to the far side of the centre, give or take the 5 degree spread.
      const vec3 aim{-1.8f - p.transform().position().x, 0, 30 - p.transform().position().z};
      EXPECT_LT(angle(flatV, aim), 5.0f + 1e-3f);
    } else {
      EXPECT_GT(angle(flatV, vec3(-from.x, 0, 30 - from.z)), 10.0f);  // where it faced, off the goal
    }
  }
}

// With help the home team-mate nearest the computer's carrier, bar the steered one, runs at it
// and wins the ball (by a slide, or by reaching it first); the others and, without help,
// everybody keep their places.
TEST_F(HelpFixture, OneTeamMatePressesTheComputersCarrier) {
  for (bool help : {false, true}) {
    SCOPED_TRACE(help ? "help" : "no help");
    pitch({{{-12, 0, 0}}, {{0, 0, 3.5f}, 180.0f}, {{0, 0, 6}, 180.0f}}, {{{0, 0, 0}}}, help);
    away[0]->setEnabled(false);
    body().setUseGravity(false);  // no ground here: the ball stays at the carrier's feet
    placeBall({0, 0, 0.8f});
    run(31);
    ball->inputPlayer = &home[0]->gameObject();  // the person steers the one far away
    ball->owner = &away[0]->gameObject();
    engine.events().clear();
    GameObject* presser = &home[1]->gameObject();
    auto won = [&] { return ball->owner == presser || !lines("tackle").empty(); };
    for (int i = 0; i < 120 && !won(); ++i) run(1);
    if (help) {
      EXPECT_TRUE(won());
      EXPECT_LT(glm::length(home[1]->transform().position() - vec3(0, 0, 0.8f)), 1.5f);
      EXPECT_NEAR(home[2]->transform().position().z, 6.0f, 0.3f);  // the second nearest stays
    } else {
      EXPECT_FALSE(won());
      EXPECT_EQ(ball->owner, &away[0]->gameObject());
      EXPECT_GT(glm::length(home[1]->transform().position()), 2.5f);
    }
  }
}

}  // namespace
}  // namespace pa::test
