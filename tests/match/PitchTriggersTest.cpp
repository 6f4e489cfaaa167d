/*
 * Checks what happens when something enters the trigger volumes around the pitch: the goal, the
 * kick-off volume and the one that returns the ball. The fixture adds a single goal at +z to the
 * ball scene and steps it once so that the goal can start up. Some tests then call onTriggerEnter
 * directly, which isolates the rule from the physics, while others let a moving ball reach the
 * volume by itself. The outcome is read from CoreGame's state and scores, and in one test from the
 * event log.
 */
#include <gtest/gtest.h>

#include "match/BallFixture.h"
#include "match/Goal.h"
#include "match/PitchMarkers.h"
#include "platform/physics/BoxCollider.h"

namespace pa::test {
namespace {

using S = CoreGame::InGameState;

// The scene owns these objects, so the pointers hold only after buildGoal has run.
struct GoalFixture : BallFixture {
  Goal* goal = nullptr;
  GameObject* gol1 = nullptr;
  GameObject* gol2 = nullptr;
  GameObject* visitingKeeper = nullptr;

  // A goal volume at +z (the visiting side's goal) facing the pitch.
  void buildGoal(bool keeperSet = true) {
    // One home player and no visitors: home[0] serves both as the ball's carrier and as a collider
    // that isn't the ball.
    build({{5, 0, 20}}, {});
    engine.events().setRecord(true);
    visitingKeeper = &engine.scene().createObject("vk");
    visitingKeeper->setTag("GoalKeeper_Opponent");
    visitingKeeper->addComponent<GoalKeeper>();
    gol1 = &engine.scene().createObject("gol1");
    gol2 = &engine.scene().createObject("gol2");
    GameObject& g = engine.scene().createObject("goal");
    g.transform().setPosition({0, 1, 30.5f});
    g.transform().setEulerAngles({0, 180, 0});  // forward points back down the pitch
    // One unit deep around z 30.5, so the volume spans z 30 to 31.
    g.addComponent<BoxCollider>(vec3(7, 2.4f, 1)).setTrigger(true);
    goal = &g.addComponent<Goal>();
    goal->goalKeeper = keeperSet ? visitingKeeper : nullptr;
    goal->gol1 = gol1;
    goal->gol2 = gol2;
    goal->ingame = core;
    goal->coreGame = core;
    // The goal is fully wired before this step, after which the keeper points back to its goal and
    // gol2 is hidden.
    run(1);
  }
  Collider& ballCollider() { return *ball->getComponent<Collider>(); }
};

TEST_F(GoalFixture, TheGoalRule) {
  buildGoal();
  EXPECT_EQ(visitingKeeper->getComponent<GoalKeeper>()->goal, goal);
  EXPECT_FALSE(gol2->activeSelf());
  struct Case {
    const char* name;
    float speedIntoGoal;
    bool carried;
    bool counts;
  };
  // The speed needed lies between 0.45 and 0.55, and a carried ball counts even at 0.
  const Case cases[] = {
      {"slow loose ball", 0.4f, false, false},  {"just too slow", 0.45f, false, false},
      {"just fast enough", 0.55f, false, true}, {"loose ball moving in", 3.0f, false, true},
      {"carried in slowly", 0.0f, true, true},  {"moving out of the goal", -3.0f, false, false},
  };
  int expectedScore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core->state = S::PLAYING;
    // Not zero, so that the check after a goal shows the timer was really reset.
    core->timeToChangeState = 5.0f;
    body().setVelocity({0, 0, c.speedIntoGoal});
    ball->owner = c.carried ? &home[0]->gameObject() : nullptr;
    goal->onTriggerEnter(ballCollider());
    // Adds 1 for a case that counts and 0 otherwise; the score runs on over the cases and ends at
    // 3.
    expectedScore += c.counts;
    EXPECT_EQ(core->score_local, expectedScore);
    EXPECT_EQ(core->state, c.counts ? S::PRE_GOAL : S::PLAYING);
    if (c.counts) {
      EXPECT_EQ(core->timeToChangeState, 0.0f);
      EXPECT_TRUE(core->scoredbylocal);
      EXPECT_TRUE(gol2->activeSelf());
      EXPECT_EQ(ball->owner, nullptr);
    }
  }
  EXPECT_EQ(core->score_visiting, 0);
  // During the pause a second entry only restarts the celebration.
  core->state = S::GOAL;
  // Fast enough to score in play, so an unchanged score can only come from the state.
  body().setVelocity({0, 0, 3});
  goal->onTriggerEnter(ballCollider());
  EXPECT_EQ(core->score_local, expectedScore);
  EXPECT_EQ(core->state, S::PRE_GOAL);
  // Only the ball counts.
  core->state = S::PLAYING;
  goal->onTriggerEnter(*home[0]->getComponent<Collider>());
  EXPECT_EQ(core->state, S::PLAYING);
}

// The same speed rule with the physics reporting the entry.
TEST_F(GoalFixture, ASlowBallRollsIntoTheNetWithoutAGoalAndAFirmerOneScores) {
  buildGoal();
  body().setUseGravity(false);
  struct Case {
    float speed;
    int score;
  };
  // The score isn't reset between the two, so the 1 is the total after both.
  for (const Case c : {Case{0.4f, 0}, Case{0.7f, 1}}) {
    SCOPED_TRACE(c.speed);
    core->state = S::PLAYING;
    ball->owner = nullptr;
    ball->transform().setPosition({0, 1, 29.6f});  // just outside the volume, which starts at 30
    body().setVelocity({0, 0, c.speed});
    // The slower ball needs 1.75 seconds to get from 29.6 to 30.3 at 0.4.
    run(150);
    EXPECT_GT(ball->transform().position().z, 30.3f);  // well inside the volume
    EXPECT_EQ(core->score_local, c.score);
    ball->transform().setPosition({0, 1, 20});  // out again, so the next one enters afresh
    body().setVelocity(vec3(0.0f));
    // Steps with the ball outside let the physics notice that it left.
    run(2);
  }
}

TEST_F(GoalFixture, AGoalWithoutAKeeperNeverScoresButStillRestarts) {
  buildGoal(false);
  body().setVelocity({0, 0, 5});
  goal->onTriggerEnter(ballCollider());
  EXPECT_EQ(core->score_local + core->score_visiting, 0);
  EXPECT_EQ(core->state, S::PRE_GOAL);
}

// From z 25 at speed 30 the ball covers the 5 units to the volume in a sixth of a second.
TEST_F(GoalFixture, AShotIntoTheNetIsCountedOnceByThePhysics) {
  buildGoal();
  ball->transform().setPosition({0, 1, 25});
  body().setUseGravity(false);
  body().setVelocity({0, 0, 30});
  run(20);
  EXPECT_EQ(core->score_local, 1);
  int goals = 0;
  // Each matching line adds one, so a goal logged twice would show up here.
  for (const auto& l : engine.events().lines())
    goals += l.find(R"("event":"goal","side":"home","score":"1-0")") != std::string::npos;
  EXPECT_EQ(goals, 1);
}

TEST_F(GoalFixture, KickOffVolumeTakesFieldPlayersOnlyAndTheReturnVolumeMovesTheBall) {
  buildGoal();
  GameObject& centre = engine.scene().createObject("centre");
  GameObject& volume = engine.scene().createObject("volume");
  auto& restart = volume.addComponent<przesuwacz>();
  restart.coreGame = core;
  auto& back = volume.addComponent<kikof>();
  back.Ball = ball;
  back.center = &centre;

  // The ball goes first and must leave the state as it is, so the change that follows is the
  // player's doing.
  core->state = S::GOAL;
  restart.onTriggerEnter(ballCollider());
  EXPECT_EQ(core->state, S::GOAL);
  restart.onTriggerEnter(*home[0]->getComponent<Collider>());
  EXPECT_EQ(core->state, S::PREPARE_TO_KICK_OFF);

  back.onTriggerEnter(*home[0]->getComponent<Collider>());  // no tag test
  EXPECT_EQ(ball->transform().position(), vec3(0, 0, -10));
}

}  // namespace
}  // namespace pa::test
