#include <cmath>

#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;
constexpr float dt = PlayerFixture::kFrame;

float ground(const vec3& v) {
  return glm::length(vec2(v.x, v.z));
}

TEST_F(PlayerFixture, PassGoesToTheTeamMateInFrontMostInLineWithTheHeading) {
  struct Case {
    const char* name;
    std::vector<vec3> mates;
    int receiver;  // index into mates, -1 for none
  };
  const Case cases[] = {
      {"smallest angle in front", {{3, 0, 4}, {1, 0, 8}, {0, 0, -3}}, 1},
      {"only behind: straight ahead", {{0, 0, -3}, {4, 0, -0.5f}}, -1},
      {"equal angles: the earlier one", {{-3, 0, 6}, {3, 0, 6}}, 0},
      {"nobody else", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Spot> spots{{{0, 0, 0}}};
    for (const vec3& m : c.mates) spots.push_back({m});
    build(spots, {});
    run(1);
    Player& passer = *home[0];
    ball->owner = &passer.gameObject();
    placeBall({0, 0, 0.8f});
    passer._eventPass();
    EXPECT_EQ(ball->owner, nullptr);
    const vec3 v = body().velocity();
    if (c.receiver < 0) {
      EXPECT_EQ(ball->passingDest, nullptr);
      EXPECT_FALSE(ball->isPassing);
      EXPECT_NEAR(v.x, 0.0f, 1e-4f);
      EXPECT_NEAR(v.y, 3.0f, 1e-4f);
      EXPECT_NEAR(v.z, 10.0f, 1e-4f);
      for (Player* p : home) EXPECT_NE(p->state, PS::WAITING_FOR_PASS);
      EXPECT_NE(events("pass").back().find("\"receiver\":null"), std::string::npos);
    } else {
      Player& r = *home[static_cast<std::size_t>(c.receiver) + 1];
      EXPECT_EQ(ball->passingDest, &r.gameObject());
      EXPECT_TRUE(ball->isPassing);
      EXPECT_EQ(r.state, PS::WAITING_FOR_PASS);
      EXPECT_EQ(r.prevState, PS::PREPARE_TO_KICK_OFF);  // written straight, not through SetState
      EXPECT_EQ(ball->inputPlayer, &r.gameObject());
      // The ball heads for the receiver and the passer turns to face it.
      const vec3 to = r.transform().position() - ball->transform().position();
      EXPECT_LT(angle(vec3(v.x, 0, v.z), vec3(to.x, 0, to.z)), 0.5f);
      EXPECT_LT(angle(passer.transform().forward(), r.transform().position()), 0.5f);
    }
  }
}

// A pass hands its receiver to the person of the passer's side only: the other person keeps
// the player it steers, whoever passes.
TEST_F(PlayerFixture, APassSelectsItsReceiverForThePassersOwnSideOnly) {
  for (const bool visitor : {false, true}) {
    SCOPED_TRACE(visitor ? "visiting passer" : "home passer");
    build({{{0, 0, 0}}, {{0, 0, 6}}, {{6, 0, 0}}}, {{{0, 0, 0}, 0}, {{0, 0, 6}}, {{6, 0, 0}}});
    run(1);
    std::vector<Player*>& side = visitor ? away : home;
    std::vector<Player*>& other = visitor ? home : away;
    GameObject* steered1 = &home[2]->gameObject();
    GameObject* steered2 = &away[2]->gameObject();
    ball->inputPlayer = steered1;
    ball->inputPlayer2 = steered2;
    ball->owner = &side[0]->gameObject();
    placeBall({0, 0, 0.8f});
    side[0]->_eventPass();
    ASSERT_EQ(ball->passingDest, &side[1]->gameObject());
    EXPECT_EQ(visitor ? ball->inputPlayer2 : ball->inputPlayer, &side[1]->gameObject());
    EXPECT_EQ(visitor ? ball->inputPlayer : ball->inputPlayer2, visitor ? steered1 : steered2);
    EXPECT_NE(other[1]->state, PS::WAITING_FOR_PASS);
  }
}

// The end of a pass clip or of a slide lets go of a ball that stayed on the player's foot, and
// leaves alone a ball that a team-mate or an opponent holds.
TEST_F(PlayerFixture, TheEndOfAPassClipOrASlideKeepsTheBallOnItsNewHolder) {
  struct Case {
    const char* what;
    int holder;  // 0 the passer or slider, 1 its team-mate, 2 an opponent, -1 nobody
  };
  for (const PS clip : {PS::PASSING, PS::TACKLE}) {
    for (const Case c : {Case{"still on its foot", 0}, Case{"a team-mate has it", 1}, Case{"an opponent has it", 2},
                         Case{"loose", -1}}) {
      SCOPED_TRACE(std::string(clip == PS::PASSING ? "pass: " : "slide: ") + c.what);
      build({{{0, 0, 0}}, {{0, 0, 6}}}, {{{3, 0, 3}}});
      run(1);
      Player& kicker = *home[0];
      kicker.state = clip;  // no clip playing: its end is this frame
      GameObject* holders[] = {&kicker.gameObject(), &home[1]->gameObject(), &away[0]->gameObject()};
      GameObject* holder = c.holder < 0 ? nullptr : holders[c.holder];
      ball->owner = holder;
      run(1);
      EXPECT_EQ(kicker.state, PS::MOVE_AUTOMATIC);
      EXPECT_EQ(ball->owner, c.holder == 0 ? nullptr : holder);
    }
  }
}

TEST_F(PlayerFixture, PassSpeedGrowsWithTheDistanceBetweenTenAndTwenty) {
  struct Case {
    float distance;  // from the ball to the receiver
    float s;
  };
  for (const Case c : {Case{2, 10}, Case{4, 10}, Case{6, 15}, Case{8, 20}, Case{12, 20}}) {
    SCOPED_TRACE(c.distance);
    build({{{0, 0, -1}}, {{0, 0, c.distance}}}, {});
    run(1);
    ball->owner = &home[0]->gameObject();
    placeBall({0, 0, 0});
    ball->transform().setPosition({0, 0, 0});  // level with the receiver's feet
    home[0]->_eventPass();
    const vec3 v = body().velocity();
    EXPECT_NEAR(v.y, c.s * 0.25f, 1e-3f);
    EXPECT_NEAR(ground(v), c.s / 1.5f, 1e-3f);
    EXPECT_NE(events("pass").back().find("\"speed\":" + std::to_string(static_cast<int>(c.s))), std::string::npos);
  }
}

TEST_F(PlayerFixture, PassFromTheReceiversOwnSpotSendsNoNaN) {
  build({{{0, 0, 0}}, {{0, 0, 0.5f}}}, {});
  run(1);
  ball->owner = &home[0]->gameObject();
  ball->transform().setPosition(home[1]->transform().position());
  home[0]->_eventPass();
  const vec3 v = body().velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_NEAR(v.z, 10.0f / 1.5f, 1e-3f);  // along the passer's heading
}

TEST_F(PlayerFixture, ShotPowerComesFromTheBarForAPersonAndFromChanceForTheComputer) {
  struct Case {
    const char* name;
    bool visitor;
    bool two;
    int bar;
    float lo, hi;  // ground speed
  };
  const Case cases[] = {
      {"full bar", false, false, 63, 21, 21}, {"empty bar", false, false, 0, 10, 10},
      {"half bar", false, false, 45, 15, 15}, {"computer", true, false, 63, 10, 25},
      {"person 2", true, true, 60, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({{{0, 0, -20}}}, {{{0, 0, 0}}}, c.two);
    Player& p = c.visitor ? *away[0] : *home[0];
    p.transform().setPosition({0, 0, 0});
    run(1);
    float lo = 100.0f, hi = 0.0f;
    for (int i = 0; i < 40; ++i) {
      p.transform().setEulerAngles({0, 0, 0});
      p.barPosition = c.bar;
      ball->owner = &p.gameObject();
      p._eventShoot();
      const vec3 v = body().velocity();
      const float g = ground(v);
      lo = std::min(lo, g);
      hi = std::max(hi, g);
      EXPECT_GE(v.y, 4.0f);
      EXPECT_LE(v.y, g * 0.5f + 1e-4f);
      EXPECT_LE(angle(vec3(v.x, 0, v.z), kForward), 5.0f + 1e-3f);  // the spread
      EXPECT_EQ(p.barPosition, c.visitor && !c.two ? c.bar : 0);
    }
    EXPECT_NEAR(lo, c.lo, c.lo == c.hi ? 1e-3f : 1.5f);
    EXPECT_NEAR(hi, c.hi, c.lo == c.hi ? 1e-3f : 1.5f);
  }
  // A shot event without the ball only empties the bar.
  home[0]->barPosition = 40;
  ball->owner = nullptr;
  home[0]->_eventShoot();
  EXPECT_EQ(home[0]->barPosition, 0);
}

TEST_F(PlayerFixture, TacklePokesAWonBallForwardAndUp) {
  build({{{0, 0, 0}}}, {});
  run(1);
  home[0]->transform().setEulerAngles({0, 90, 0});
  ball->owner = &home[0]->gameObject();
  placeBall({0.8f, 0, 0});
  home[0]->_eventTackle();
  EXPECT_EQ(ball->owner, nullptr);
  const vec3 v = body().velocity();
  EXPECT_NEAR(v.x, 25.0f / 6.0f, 1e-3f);  // forward, which is +x at this heading
  EXPECT_NEAR(v.y, 20.0f / 6.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  // Not the owner: the ball is left alone.
  placeBall({5, 0, 5});
  home[0]->_eventTackle();
  EXPECT_EQ(body().velocity(), vec3(0.0f));
}

TEST_F(PlayerFixture, SlideLengthAndWhereATackleEnds) {
  struct Case {
    bool visitor, two;
    float blocker;  // zderzenie
    float slide;    // units
    PS after;
  };
  // The clip plays 0.7 s; from a standstill the slide is 0.5 x 10 x 0.7 / 2 = 1.75 units.
  const Case cases[] = {
      {false, false, 0, 1.75f, PS::MOVE_AUTOMATIC},
      {true, false, 0, 1.75f, PS::STOLE_BALL},
      {false, true, 0, 1.75f, PS::MOVE_AUTOMATIC},  // person 1's side: back to its shape
      {true, true, 0, 1.75f, PS::MOVE_AUTOMATIC},
      {false, false, 10, 0.0f, PS::MOVE_AUTOMATIC},  // just ran into a wall: no slide
      {false, false, 1, 0.0f, PS::MOVE_AUTOMATIC},   // one contact end short of sliding
      {false, false, 0.9f, 1.75f, PS::MOVE_AUTOMATIC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visitor << c.two << c.blocker);
    build({{{0, 0, -10}}}, {{{0, 0, 10}, 180}}, c.two);
    engine.prefabs().add("slizg", [](GameObject& o) { o.setName("skid mark"); });
    Player& p = c.visitor ? *away[0] : *home[0];
    run(1);
    p.zderzenie = c.blocker;
    p.currentAcceleration = 0.0f;
    p.getComponent<Animation>()->play("tackle");
    p.state = PS::TACKLE;
    const vec3 start = p.transform().position();
    const int frames = runUntil([&] { return p.state != PS::TACKLE; }, 120);
    EXPECT_NEAR(frames * dt, 0.7f, 2 * dt);
    EXPECT_NEAR(glm::length(p.transform().position() - start), c.slide, 0.08f);
    EXPECT_EQ(p.state, c.after);
    int marks = 0;
    for (const auto& o : engine.scene().objects()) marks += o->name() == "skid mark";
    EXPECT_EQ(marks, c.slide > 0 ? 4 : 0);  // one every 0.2 s
  }
}

TEST_F(PlayerFixture, WaitingForAPassTurnsTowardTheBallUntilTheCountdownRunsOut) {
  build({{{0, 0, 0}}}, {});
  run(1);
  Player& p = *home[0];
  p.state = PS::WAITING_FOR_PASS;
  placeBall({5, 0, 0});  // to its right
  ball->timeToSelectAgain = -100.0f;
  run(30);
  EXPECT_NEAR(p.transform().eulerAngles().y, 90.0f, 3.5f);  // 180 degrees a second, then it swings past
  const int frames = runUntil([&] { return p.state != PS::WAITING_FOR_PASS; }, 200);
  EXPECT_NEAR((30 + frames) * dt, 1.5f, 2 * dt);  // the first wait is the shorter one
  EXPECT_EQ(p.state, PS::MOVE_AUTOMATIC);
  EXPECT_FLOAT_EQ(p.timeToFinishWaitForPass, 3.0f);
}

}  // namespace
}  // namespace pa::test
