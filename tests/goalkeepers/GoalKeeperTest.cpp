#include <gtest/gtest.h>

#include "goalkeepers/KeeperFixture.h"

namespace pa::test {
namespace {

using K = GoalKeeper::State;

Collision touching(Ball& b) {
  Collision c;
  c.gameObject = &b.gameObject();
  c.relativeVelocity = vec3(0.0f, 0.0f, 10.0f);  // the ball came at the keeper along -z
  return c;
}

TEST_F(KeeperFixture, CatchBandsByTheBallsHeightAtTheirEdges) {
  struct Case {
    float height;
    K state;  // what a RESTING keeper does with the ball at this height
    const char* band;
  };
  const Case cases[] = {
      {0.10f, K::GET_BALL_DOWN, "down"}, {0.34f, K::GET_BALL_DOWN, "down"}, {0.345f, K::GET_BALL, "middle"},
      {1.29f, K::GET_BALL, "middle"},    {1.30f, K::GET_BALL_UP, "up"},     {1.80f, K::GET_BALL_UP, "up"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    keeper->state = K::RESTING;
    ball->owner = nullptr;
    body().setKinematic(false);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, c.height, 0.5f));
    engine.events().clear();
    keeper->onCollisionStay(touching(*ball));
    EXPECT_EQ(keeper->state, c.state);
    EXPECT_EQ(ball->owner, &keeper->gameObject());
    EXPECT_EQ(core->lastTouched, &keeper->gameObject());
    run(1);
    const auto catches = events("catch");
    ASSERT_EQ(catches.size(), 1u);
    EXPECT_NE(catches[0].find(std::string("\"band\":\"") + c.band + "\""), std::string::npos) << catches[0];
  }
}

TEST_F(KeeperFixture, NoCatchWhileThrowingRaisingOrOutsideOpenPlay) {
  struct Case {
    K state;
    CoreGame::InGameState match;
  };
  const Case cases[] = {
      {K::PASS_HAND, CoreGame::InGameState::PLAYING},
      {K::UP_WITH_BALL, CoreGame::InGameState::PLAYING},
      {K::RESTING, CoreGame::InGameState::GOAL},
      {K::STOLE_BALL, CoreGame::InGameState::KICK_OFF},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(GoalKeeper::stateName(c.state));
    keeper->state = c.state;
    core->state = c.match;
    ball->owner = nullptr;
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.5f));
    keeper->onCollisionStay(touching(*ball));
    EXPECT_EQ(keeper->state, c.state);
    EXPECT_EQ(ball->owner, nullptr);
  }
}

TEST_F(KeeperFixture, ARolledBallIsGatheredLowAndASaveOnlyWhenItWasGoingIn) {
  struct Case {
    vec3 from;
    bool save;
  };
  const Case cases[] = {
      {{0.0f, 0.25f, -22.0f}, true},    // straight at the goal through the keeper
      {{-5.0f, 0.25f, -27.3f}, false},  // across the face of the goal, well wide of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    build();
    ball->transform().setPosition(c.from);
    const vec3 toKeeper = KeeperFixture::kSpot + vec3(0.0f, 0.25f, 0.0f) - c.from;
    body().setVelocity(safeNormalize(toKeeper) * 4.0f);
    ASSERT_GT(runUntil([&] { return keeper->state == K::GET_BALL_DOWN; }, 240), 0);
    run(1);
    EXPECT_EQ(events("catch").size(), 1u);
    EXPECT_EQ(events("save").size(), c.save ? 1u : 0u);
    // Gathered, raised and thrown: the keeper ends up walking back without the ball.
    ASSERT_GT(runUntil([&] { return keeper->state == K::GO_ORIGIN_GOALKEEPER; }, 600), 0);
    EXPECT_EQ(ball->owner, nullptr);
    EXPECT_FALSE(body().isKinematic());
  }
}

// A touch that lasts a single physics step is reported only as its begin: it decides as a
// touch that lasts does, a catch by height for a keeper on its feet, the hold of a dive.
TEST_F(KeeperFixture, ATouchOfASingleStepCatchesOrHoldsAsOneThatLasts) {
  struct Case {
    K before;
    float height;
    K after;
    bool held;  // despeje
  };
  const Case cases[] = {
      {K::RESTING, 0.2f, K::GET_BALL_DOWN, false},
      {K::STOLE_BALL, 1.0f, K::GET_BALL, false},
      {K::GO_ORIGIN_GOALKEEPER, 1.5f, K::GET_BALL_UP, false},
      {K::JUMP_LEFT, 1.0f, K::JUMP_LEFT, true},
      {K::JUMP_RIGHT_RASO, 0.3f, K::JUMP_RIGHT_RASO, true},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(GoalKeeper::stateName(c.before));
    keeper->state = c.before;
    keeper->despeje = false;
    ball->owner = nullptr;
    body().setKinematic(false);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, c.height, 0.5f));
    keeper->onCollisionEnter(touching(*ball));
    EXPECT_EQ(keeper->state, c.after);
    EXPECT_EQ(keeper->despeje, c.held);
    EXPECT_EQ(ball->owner, c.held ? nullptr : &keeper->gameObject());
  }
}

// Fast shots straight at a keeper standing in their way: however briefly the ball touches it,
// it is caught by the height it arrives at, or held by a dive, and never goes in.
TEST_F(KeeperFixture, AFastShotStraightAtTheKeeperIsCaughtOrHeldNotBouncedIn) {
  for (const float speed : {15.0f, 20.0f, 25.0f}) {
    for (const float height : {0.25f, 0.9f}) {
      SCOPED_TRACE(testing::Message() << speed << " units/s at " << height);
      build();
      const vec3 from = KeeperFixture::kSpot + vec3(0.0f, height, 6.0f);
      ball->transform().setPosition(from);
      // Lifted just enough to meet the keeper at the height it left from.
      const float flight = 6.0f / speed;
      body().setVelocity({0.0f, 0.5f * 9.81f * flight, -speed});
      ASSERT_GT(runUntil([&] { return !events("catch").empty() || !events("save").empty() || !events("goal").empty(); }, 120), 0)
          << GoalKeeper::stateName(keeper->state);
      run(60);
      EXPECT_TRUE(events("goal").empty());
      EXPECT_FALSE(events("catch").empty() && events("save").empty());
    }
  }
}

TEST_F(KeeperFixture, ComesOutForALooseBallOrAnAttackerNeverForATeamMate) {
  struct Case {
    const char* ownerTag;  // nullptr: loose
    K expected;
  };
  const Case cases[] = {{nullptr, K::STOLE_BALL}, {"OponentTeam", K::STOLE_BALL}, {"PlayerTeam1", K::RESTING}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownerTag ? c.ownerTag : "loose");
    build();
    GameObject& carrier = engine.scene().createObject("carrier");
    if (c.ownerTag) {
      carrier.setTag(c.ownerTag);
      ball->owner = &carrier;
    }
    body().setKinematic(true);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(2.0f, 0.25f, 4.0f));  // 4.5 units away
    run(1);
    EXPECT_EQ(keeper->state, c.expected);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(2.0f, 0.25f, 5.0f));  // 5.4 units: too far
    keeper->state = K::RESTING;
    run(1);
    EXPECT_EQ(keeper->state, K::RESTING);
  }
}

TEST_F(KeeperFixture, ComesOutFasterWithTheDifficulty) {
  using L = CoreGame::LevelOfDifficulty;
  struct Case {
    L level;
    bool computer;  // the computer's keeper; otherwise a person's, which stays nearer home on Easy
    float factor;
  };
  const Case cases[] = {{L::EASY, true, 1.0f},   {L::MEDIUM, true, 3.0f},  {L::HARD, true, 4.0f},
                        {L::EASY, false, 2.0f},  {L::MEDIUM, false, 3.0f}, {L::HARD, false, 3.0f}};
  float perUnit = -1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.level) << (c.computer ? " computer" : " person"));
    build();
    if (c.computer) keeper->gameObject().setTag("GoalKeeper_Opponent");
    core->difficulty = c.level;
    body().setKinematic(true);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 0.25f, 20.0f));  // dead ahead
    keeper->state = K::STOLE_BALL;
    run(30);
    const float advanced = keeper->transform().position().z - KeeperFixture::kSpot.z;
    ASSERT_GT(advanced, 0.1f);
    if (perUnit < 0.0f) perUnit = advanced / c.factor;
    EXPECT_NEAR(advanced / c.factor, perUnit, 1e-3f);
  }
}

TEST_F(KeeperFixture, ChasingTheOtherKeepersBallAimsAtTheBallItself) {
  build({}, true);
  // The other keeper holds the ball straight ahead of this one, facing across the pitch with
  // some run left: a keeper has no dribbler's lead to cut off.
  ball->owner = &other->gameObject();
  other->state = K::SAQUE_PUERTA;
  other->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  body().setKinematic(true);
  ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 0.25f, 3.0f));
  keeper->state = K::STOLE_BALL;
  for (int i = 0; i < 10; ++i) {
    other->currentAcceleration = 1.0f;
    run(1);
  }
  // The turn wobbles by a fraction of a degree about a target at another height.
  EXPECT_NEAR(keeper->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(keeper->transform().forward().x, 0.0f, 0.02f);
}

TEST_F(KeeperFixture, AKeeperThatSprintsIntoAFieldPlayerIsPushedClearAndStops) {
  build({{0.0f, 0.0f, -28.1f}});  // 0.7 in front: the capsules overlap by 0.1
  keeper->currentAcceleration = 0.8f;
  Collision c;
  c.gameObject = &mates[0]->gameObject();
  ContactPoint p;
  p.point = KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.35f);
  p.normal = {0.0f, 0.0f, -1.0f};  // from the player toward the keeper
  c.contacts.push_back(p);
  keeper->onCollisionEnter(c);
  EXPECT_EQ(keeper->currentAcceleration, 0.0f);
  // Pushed back by radius - r + 0.05 = 0.4 - 0.35 + 0.05.
  EXPECT_NEAR(keeper->transform().position().z, KeeperFixture::kSpot.z - 0.1f, 1e-4f);
}

}  // namespace
}  // namespace pa::test
