#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "platform/physics/BoxCollider.h"
#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;
constexpr float dt = PlayerFixture::kFrame;

bool finite(const vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The computer's side on a bare pitch: the controller out of open play, so the ball's
// selection leaves the states the tests set alone; the visiting keeper's spot far up +z, so a
// chaser's cut-off point lies 4 units up the pitch from the carrier.
struct ComputerFixture : PlayerFixture {
  GameObject* homeGoal = nullptr;

  void setUpMatch(const std::vector<Spot>& homeSpots, const std::vector<Spot>& awaySpots) {
    build(homeSpots, awaySpots);
    core->state = CoreGame::InGameState::CAMERA_SHOW;
    for (Player* p : home) p->state = PS::RESTING;  // a carrier that stands still
    for (Player* p : away) p->state = PS::RESTING;
    run(1);
    Scene& s = engine.scene();
    GameObject& keeper = s.createObject("keeper");
    keeper.setActive(false);  // only its spot is read
    GoalKeeper& gk = keeper.addComponent<GoalKeeper>();
    gk.initial_Position = {0, 0, 1000};
    // The goal the visitors attack, at -z, facing into the pitch.
    homeGoal = &s.createObject("home goal");
    homeGoal->transform().setPosition({0, 0, -30});
    for (Player* p : away) {
      p->goalKeeperOponent = &gk;
      p->goalPosition = homeGoal;
      p->timeToBeSelectable = 100.0f;  // no ball taken on contact unless a test says so
    }
    GameObject& ground = s.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>(vec3(200, 1, 200));
  }
  // Gives the ball to `p`, already glued in front of its feet.
  void giveBall(Player& p) {
    ball->owner = &p.gameObject();
    placeBall(p.transform().position() + p.transform().forward() * 0.8f);
  }
  void place(Player& p, const vec3& at, float yaw) {
    p.transform().setPosition(at);
    p.transform().setEulerAngles({0, yaw, 0});
  }
};

// MOVE_AUTOMATIC: farther than 5 units from the ball a player heads for the point 6 units
// (its range) beyond its spot toward the ball; at 5 units or closer it holds, coasting at
// 4 x dt x Speed x its intensity a frame, or standing when its run is over.
TEST_F(ComputerFixture, OffBallPlayerHoldsWithinFiveUnitsOfTheBallAndRunsTowardItFarther) {
  struct Case {
    float distBall;
    float acceleration;
    bool runs;
  };
  const Case cases[] = {{1.0f, 0.0f, false}, {1.0f, 0.5f, false}, {3.5f, 0.5f, false},
                        {5.0f, 0.5f, false}, {5.01f, 0.0f, true}, {8.0f, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distBall << " " << c.acceleration);
    setUpMatch({{{0, 0, 0}}}, {});
    Player& p = *home[0];
    p.maxDistanceFromPosition = 6.0f;
    placeBall({8, 0, 8});  // loose, ahead to the right
    p.currentAcceleration = c.acceleration;
    p.MoveInsideLimits(c.distBall);
    const vec3 moved = p.transform().position();
    if (c.runs) {
      // Turned right toward (4.2, 0, 4.2) and ran.
      EXPECT_GT(p.transform().eulerAngles().y, 0.5f);
      EXPECT_LT(p.transform().eulerAngles().y, 45.0f);
      EXPECT_GT(moved.z, 0.0f);
    } else {
      EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
      EXPECT_NEAR(moved.z, 4.0f * dt * p.Speed * c.acceleration, 1e-6f);
      EXPECT_FLOAT_EQ(p.transform().eulerAngles().y, 0.0f);
    }
  }
}

// Away from the middle of the pitch an off-ball player measures from its own spot and from the
// ball, not from the pitch's centre: near the ball it holds, farther it heads out toward it,
// strayed beyond its range it runs back to its spot.
TEST_F(ComputerFixture, AnOffBallPlayerMeasuresFromItsOwnSpotAndTheBallAnywhereOnThePitch) {
  struct Case {
    const char* name;
    vec3 at, ball;
    float yawFrom, yawTo;  // where it faces after a frame
    bool moves;            // more than a coast
  };
  const vec3 spot{20, 0, 20};
  const Case cases[] = {
      {"at its spot, the ball 4 away: holds", spot, {23, 0, 23}, -0.01f, 0.01f, false},
      {"at its spot, the ball 14 away: heads out to it", spot, {30, 0, 30}, 0.5f, 60.0f, true},
      {"14 behind its spot, the ball off to its left: back to the spot", {20, 0, 6}, {0, 0, 6}, -0.5f, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpMatch({{{c.at, 0}}}, {});
    Player& p = *home[0];
    p.initialPosition = p.originalPosition = spot;
    p.maxDistanceFromPosition = 6.0f;
    p.currentAcceleration = 0.0f;
    placeBall(c.ball);
    p.state = PS::MOVE_AUTOMATIC;
    run(1);
    float yaw = p.transform().eulerAngles().y;
    if (yaw > 180.0f) yaw -= 360.0f;
    EXPECT_GE(yaw, c.yawFrom);
    EXPECT_LE(yaw, c.yawTo);
    EXPECT_EQ(glm::length(p.transform().position() - c.at) > 1e-4f, c.moves);
  }
}

// The chaser's cut-off point lies from the carrier toward the keeper it attacks, from wherever
// the chaser stands.
TEST_F(ComputerFixture, TheChasersWayToGoalPointsAtTheKeepersSpotFromEitherSide) {
  for (const float x : {-10.0f, 10.0f}) {
    SCOPED_TRACE(x);
    setUpMatch({{{0, 0, 0}}}, {{{x, 0, 4}}});
    Player& chaser = *away[0];
    const vec3 keeperSpot{0, 0, 20};
    chaser.goalKeeperOponent->initial_Position = keeperSpot;
    giveBall(*home[0]);
    chaser.state = PS::STOLE_BALL;
    const vec3 from = chaser.transform().position();
    run(1);
    const vec3 expected = glm::normalize(keeperSpot - from);
    EXPECT_NEAR(chaser.dirGeneral.x, expected.x, 0.02f);
    EXPECT_NEAR(chaser.dirGeneral.z, expected.z, 0.02f);
  }
}

// A player standing on the ball, or a chaser on the keeper's spot, has no direction to it:
// nothing that is not a number may reach its placement.
TEST_F(ComputerFixture, StandingOnItsTargetLeavesEveryPlayerFinite) {
  setUpMatch({{{0, 0, 0}}}, {{{3, 0, 3}}});
  placeBall({0, 0, 0});
  ball->transform().setPosition({0, 0, 0});
  home[0]->state = PS::MOVE_AUTOMATIC;
  home[0]->initialPosition = {0, 0, -20};  // far beyond its range: the aim toward the ball counts
  home[0]->MoveInsideLimits(10.0f);
  away[0]->goalKeeperOponent->initial_Position = away[0]->transform().position();
  away[0]->state = PS::STOLE_BALL;
  run(30);
  for (Player* p : {home[0], away[0]}) {
    EXPECT_TRUE(finite(p->transform().position()));
    EXPECT_TRUE(finite(p->transform().forward()));
    EXPECT_TRUE(finite(p->dirGeneral));
  }
}

// The chaser's cut-off point is 4 units from the carrier toward the visiting keeper, and it
// counts itself there when its position, rounded to whole units (halves to even), is within
// 1 unit: then it stands, alert, and turns to watch the carrier.
TEST_F(ComputerFixture, ChaserWatchesWithinOneRoundedUnitOfItsCutOffPoint) {
  struct Case {
    float x;  // across from the cut-off point (0, 0, 4)
    bool watches;
  };
  const Case cases[] = {{0.5f, true}, {-0.5f, true}, {1.4f, true}, {1.5f, false}, {-1.5f, false}, {2.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    setUpMatch({{{0, 0, 0}}}, {{{c.x, 0, 4}}});
    Player& chaser = *away[0];
    chaser.goalKeeperOponent->initial_Position = {c.x, 0, 1000};  // straight up the pitch from it
    giveBall(*home[0]);
    chaser.state = PS::STOLE_BALL;
    run(1);
    EXPECT_EQ(chaser.timeToWaitStole > 0.0f, c.watches);
    EXPECT_EQ(chaser.getComponent<Animation>()->isPlaying("alert"), c.watches);
    EXPECT_EQ(glm::length(chaser.transform().position() - vec3(c.x, 0, 4)) > 1e-4f, !c.watches);
    if (c.watches) {
      EXPECT_EQ(chaser.currentAcceleration, 0.0f);
      // One turn toward the carrier, not one restarted every frame.
      run(35);
      EXPECT_LT(angle(chaser.transform().forward(), home[0]->transform().position() - chaser.transform().position()),
                2.0f);
    }
  }
}

// After 3 s at its cut-off point the chaser goes for the carrier's ball and wins it: it tackles,
// or takes it off the carrier's feet.
TEST_F(ComputerFixture, ChaserWaitsThreeSecondsThenGoesForTheBallAndWinsIt) {
  setUpMatch({{{0, 0, 0}}}, {{{0.3f, 0, 4.2f}, 180}});
  Player& chaser = *away[0];
  giveBall(*home[0]);
  chaser.state = PS::STOLE_BALL;
  chaser.timeToBeSelectable = 0.0f;
  const vec3 at = chaser.transform().position();
  const int waited = runUntil([&] { return glm::length(chaser.transform().position() - at) > 1e-4f; }, 400);
  EXPECT_NEAR(waited * dt, 3.0f + dt, 2 * dt);  // counted from the frame after it arrived
  const int won = runUntil([&] { return chaser.state != PS::STOLE_BALL; }, 180);
  ASSERT_GT(won, 0);
  EXPECT_TRUE(chaser.state == PS::TACKLE || chaser.state == PS::OPONENT_ATTACK) << Player::stateName(chaser.state);
}

// Gone for the ball, a chaser whose rounded position is within 1 unit of a carrier's ball but
// which stands out of its tackle's reach (1.13 units off) keeps going until it is in reach.
TEST_F(ComputerFixture, ChaserGoneForTheBallDoesNotStopOutOfReachOfAStillCarrier) {
  setUpMatch({{{0.5f, 0, 0.2f}}}, {{{1.49f, 0, 1.49f}, 250}});
  Player& chaser = *away[0];
  giveBall(*home[0]);  // at (0.5, 0.25, 1.0): the chaser's rounded (1, 1) is 0.56 from it
  chaser.state = PS::STOLE_BALL;
  chaser.timeToWaitStole = 3.5f;
  const int won = runUntil([&] { return chaser.state != PS::STOLE_BALL; }, 120);
  EXPECT_GT(won, 0) << "the chaser stood at " << chaser.transform().position().x << ", "
                    << chaser.transform().position().z;
}

// One chance in three per frame to slide in at a home carrier's ball, and only while the ball
// is less than 1 unit away and in front of the chaser.
TEST_F(ComputerFixture, ChaserTacklesOnlyWhenTheBallIsJustInFront) {
  struct Case {
    vec3 ball;  // in the chaser's frame
    bool tackles;
  };
  const Case cases[] = {{{0, 0.25f, 0.5f}, true},
                        {{0.3f, 0.25f, 0.6f}, true},
                        {{0, 0.25f, 1.2f}, false},
                        {{0, 0.25f, -0.5f}, false},
                        {{0.9f, 0.25f, 0.5f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ball.x << " " << c.ball.z);
    setUpMatch({{{5, 0, 0}}}, {{{0, 0, 0}}});
    Player& chaser = *away[0];
    Player& carrier = *home[0];
    // The carrier faces +x with the ball 0.8 in front of its feet, at the case's spot.
    place(carrier, {c.ball.x - 0.8f, 0, c.ball.z}, 90);
    ball->owner = &carrier.gameObject();
    body().setKinematic(true);
    int tackles = 0;
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) {
      place(chaser, {0, 0, 0}, 0);
      ball->transform().setPosition(c.ball);
      chaser.state = PS::STOLE_BALL;
      chaser.currentAcceleration = 0.0f;
      run(1);
      tackles += chaser.state == PS::TACKLE;
    }
    if (c.tackles) {
      EXPECT_NEAR(tackles, kFrames / 3, 30);
    } else {
      EXPECT_EQ(tackles, 0);
    }
  }
}

// The computer's carrier, one frame each: it passes when its timer runs out and a team-mate is
// in front, plays the ball back across from within 1 unit of the goal line, and shoots when it
// faces the goal from closer than its shooting distance and more than 4 units out.
TEST_F(ComputerFixture, ComputerCarrierPassesAtTheGoalLineAndShootsWhenFacingTheGoalInRange) {
  struct Case {
    const char* name;
    vec3 at;
    float yaw;
    float timeToPass;
    bool mateInFront;
    PS after;
  };
  const Case cases[] = {
      {"timer out, mate in front: pass", {0, 0, 0}, 180, 0.001f, true, PS::PASSING},
      {"timer out, nobody in front: no pass", {0, 0, 0}, 180, 0.001f, false, PS::OPONENT_ATTACK},
      {"timer running: no pass", {0, 0, 0}, 180, 0.5f, true, PS::OPONENT_ATTACK},
      {"6 units out, facing the goal: shot", {0, 0, -24}, 180, 100, false, PS::SHOOTING},
      {"6 units out, 30 degrees off: no shot", {0, 0, -24}, 210, 100, false, PS::OPONENT_ATTACK},
      {"8 units out: no shot", {0, 0, -22}, 180, 100, false, PS::OPONENT_ATTACK},
      {"3.5 units from the line: no shot", {0, 0, -26.5f}, 180, 100, false, PS::OPONENT_ATTACK},
      // Either side of the pass-back distance, off to the side (the goal line is at z = -30).
      {"half a unit past the pass-back distance: keeps going",
       {6, 0, -30 + Player::kPassBackFromLine + 0.5f},
       180,
       100,
       false,
       PS::OPONENT_ATTACK},
      {"half a unit inside it: pass", {6, 0, -30 + Player::kPassBackFromLine - 0.5f}, 180, 100, false, PS::PASSING},
      {"behind the line: pass", {6, 0, -31}, 180, 100, false, PS::PASSING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setUpMatch({{{-15, 0, 20}}}, {{c.at, c.yaw}, {{-15, 0, c.mateInFront ? -20.0f : 20.0f}}});
    Player& p = *away[0];
    giveBall(p);
    p.state = PS::OPONENT_ATTACK;
    p.timeToPass = c.timeToPass;
    p.randomDistanceToShoot = 7.0f;
    run(1);
    EXPECT_EQ(p.state, c.after) << Player::stateName(p.state);
    const Animation& a = *p.getComponent<Animation>();
    if (c.after == PS::PASSING) {
      EXPECT_TRUE(a.isPlaying("pass"));
      EXPECT_GE(p.timeToPass, 1.0f);
      EXPECT_LE(p.timeToPass, 3.0f);
      EXPECT_EQ(p.prevState, c.timeToPass < 0.01f ? PS::PREPARE_TO_KICK_OFF : PS::OPONENT_ATTACK);
      EXPECT_FLOAT_EQ(p.timeToBeSelectable + dt, c.timeToPass < 0.01f ? 2.0f : 1.0f);
    } else if (c.after == PS::SHOOTING) {
      EXPECT_TRUE(a.isPlaying(p.randomDistanceToShoot > 8.0f ? "shoot2" : "shoot"));
      EXPECT_GE(p.randomDistanceToShoot, 7.0f);
      EXPECT_FLOAT_EQ(p.timeToBeSelectable + dt, 1.0f);
    }
    if (c.timeToPass < 0.01f && c.after == PS::OPONENT_ATTACK) {
      EXPECT_GE(p.timeToPass, 1.0f);  // the timer starts again even when nobody is in front
    }
  }
}

// The computer's pass goes to the team-mate in front, as any pass does.
TEST_F(ComputerFixture, ComputerPassReachesTheTeamMateInFront) {
  setUpMatch({{{-15, 0, 20}}}, {{{0, 0, 0}, 180}, {{6, 0, 10}}, {{-2, 0, -8}}});
  Player& p = *away[0];
  giveBall(p);
  p.state = PS::OPONENT_ATTACK;
  p.timeToPass = 0.001f;
  ASSERT_GT(runUntil([&] { return !events("pass").empty(); }, 60), 0);
  EXPECT_NE(events("pass").front().find(R"("player":"OponentTeam 1","receiver":"OponentTeam 3")"), std::string::npos)
      << events("pass").front();
  EXPECT_EQ(away[2]->state, PS::WAITING_FOR_PASS);
}

// A carrier that lost the ball (a keeper caught it) leaves the attack: no pass, no shot.
TEST_F(ComputerFixture, ACarrierWithoutTheBallLeavesTheAttack) {
  setUpMatch({{{-15, 0, 20}}}, {{{6, 0, -29.5f}, 180}, {{-2, 0, -8}}});
  Player& p = *away[0];
  p.state = PS::OPONENT_ATTACK;
  p.timeToPass = 0.001f;
  ball->owner = &home[0]->gameObject();  // someone else holds it
  placeBall({-15, 0, 21});
  run(1);
  EXPECT_EQ(p.state, PS::MOVE_AUTOMATIC) << Player::stateName(p.state);
  run(60);
  EXPECT_TRUE(events("pass").empty());
  EXPECT_TRUE(events("shot").empty());
  EXPECT_EQ(ball->owner, &home[0]->gameObject());
}

// The probe ahead hits obstacles on "Default" only, within its distance, and pushes a running
// player back off them along the surface's normal.
TEST_F(ComputerFixture, RayProbeStopsARunAtADefaultLayerObstacle) {
  struct Case {
    const char* layer;
    float distance;
    float acceleration;
    float pushedZ;  // where the player ends up
    float accelerationAfter;
  };
  // The probe starts 0.7 ahead of the player at chest height; the wall's face is at z = 2.5.
  const Case cases[] = {
      {"Default", 3.0f, 0.5f, -1.2f, 0.0f},
      {"Default", 3.0f, 0.0f, 0.0f, 0.0f},
      {"Default", 1.0f, 0.5f, 0.0f, 0.5f},
      {"Boards", 3.0f, 0.5f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer << " " << c.distance << " " << c.acceleration);
    setUpMatch({{{0, 0, 0}}}, {});
    GameObject& wall = engine.scene().createObject("wall");
    wall.setLayer(c.layer);
    wall.transform().setPosition({0, 1, 3});
    wall.addComponent<BoxCollider>(vec3(4, 2, 1));
    Player& p = *home[0];
    p.currentAcceleration = c.acceleration;
    p.CheckRayCollision(c.distance);
    EXPECT_NEAR(p.transform().position().z, c.pushedZ, 1e-3f);
    EXPECT_FLOAT_EQ(p.currentAcceleration, c.accelerationAfter);
    EXPECT_NEAR(p.ray.origin.z, 0.7f, 1e-5f);
    EXPECT_NEAR(p.ray.origin.y, 1.4f, 1e-5f);
    EXPECT_EQ(p.ray.direction, kForward);
  }
}

}  // namespace
}  // namespace pa::test
