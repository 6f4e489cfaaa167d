#include <gtest/gtest.h>

#include "goalkeepers/KeeperFixture.h"
#include "goalkeepers/ShootTest.h"

namespace pa::test {
namespace {

using K = GoalKeeper::State;

// Horizontal angle between two directions, in degrees.
float flatAngle(vec3 a, vec3 b) {
  a.y = b.y = 0.0f;
  return angle(a, b);
}

TEST_F(KeeperFixture, TheThrowGoesToTheNearestSelectableTeamMateInFront) {
  // All of them stand outside the circle the keeper keeps clear while it holds the ball.
  const vec3 behind{4.0f, 0.0f, -30.0f};
  const vec3 notFarEnoughAhead{-5.0f, 0.0f, -27.0f};  // 1.8 in front
  const vec3 near{3.0f, 0.0f, -24.0f};
  const vec3 far{-6.0f, 0.0f, -20.0f};
  // Every throw's line passes clear of the others, so the ball's flight shows where it went.
  const vec3 unselectable{-1.5f, 0.0f, -24.5f};  // nearer than all but one, but just passed the ball
  struct Case {
    std::vector<vec3> spots;
    int expected;  // index into spots; -1: nobody, the ball goes toward the centre spot
  };
  const Case cases[] = {
      {{behind, notFarEnoughAhead, far, near, unselectable}, 3},
      {{behind, notFarEnoughAhead, far, unselectable}, 2},
      {{behind, notFarEnoughAhead, unselectable}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spots.size());
    build(c.spots);
    for (std::size_t i = 0; i < c.spots.size(); ++i) {
      if (c.spots[i] == unselectable) mates[i]->timeToBeSelectable = 10.0f;  // as after a pass
    }
    startThrow(*keeper);
    ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
    const vec3 releasedAt = ball->transform().position();
    const auto throws = events("throw");
    ASSERT_EQ(throws.size(), 1u);
    for (std::size_t i = 0; i < mates.size(); ++i) {
      const bool chosen = static_cast<int>(i) == c.expected;
      EXPECT_EQ(mates[i]->state == Player::State::WAITING_FOR_PASS, chosen) << i;
    }
    const std::string receiver = c.expected < 0 ? "null" : "\"" + mates[c.expected]->gameObject().name() + "\"";
    EXPECT_NE(throws[0].find("\"receiver\":" + receiver), std::string::npos) << throws[0];
    run(2);
    const vec3 target = c.expected < 0 ? centre->transform().position() : c.spots[c.expected];
    EXPECT_LT(flatAngle(body().velocity(), target - releasedAt), 3.0f);
    EXPECT_GT(glm::length(body().velocity()), 5.0f);
  }
}

// A team-mate just outside the keeper's clear space still gets a firm throw: a soft one left the
// ball idling in front of the goal for the keeper's own clearing dive to knock in.
TEST_F(KeeperFixture, AThrowToATeamMateCloseByIsStillFirm) {
  const vec3 mate = kSpot + vec3(1.5f, 0.0f, 4.5f);
  build({mate});
  startThrow(*keeper);
  ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
  const vec3 releasedAt = ball->transform().position();
  run(2);
  EXPECT_LT(flatAngle(body().velocity(), mate - releasedAt), 3.0f);
  EXPECT_GT(glm::length(body().velocity()), 14.0f);
}

float flatDistance(const vec3& a, const vec3& b) {
  return glm::length(vec2(a.x - b.x, a.z - b.z));
}

// While the keeper has the ball in its hands nobody stands in its way; once the throw has left
// the hand, opponents are still kept out until the ball is clear of them, and team-mates may
// come for it.
TEST_F(KeeperFixture, TheKeeperKeepsItsSpaceClearWhileItHoldsAndThrows) {
  const float r = GoalKeeper::kClearSpace;
  // Off the middle, so that the keeper's own place counts in both directions.
  const vec3 at{1.5f, 0.0f, kSpot.z};
  build({at + vec3(1.0f, 0.0f, 1.3f)}, false, {at + vec3(-0.3f, 0.0f, 0.8f)});
  keeper->transform().setPosition(at);
  startThrow(*keeper);
  run(1);
  const vec3 k = keeper->transform().position();
  for (Player* p : {mates[0], opponents[0]}) {
    SCOPED_TRACE(p->gameObject().name());
    EXPECT_NEAR(flatDistance(p->transform().position(), k), r, 1e-3f);
  }
  // Straight out from the keeper.
  EXPECT_LT(flatAngle(opponents[0]->transform().position() - k, vec3(-0.3f, 0.0f, 0.8f)), 0.5f);
  ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
  // The throw is in the air: an opponent who steps in is moved out, a team-mate is not.
  opponents[0]->transform().setPosition(keeper->transform().position() + vec3(-1.0f, 0.0f, 0.5f));
  mates[0]->transform().setPosition(keeper->transform().position() + vec3(1.5f, 0.0f, 0.0f));
  run(1);
  EXPECT_NEAR(flatDistance(opponents[0]->transform().position(), keeper->transform().position()), r, 1e-3f);
  EXPECT_LT(flatDistance(mates[0]->transform().position(), keeper->transform().position()), r - 1.0f);
  // Once the ball is out of the circle the space is nobody's.
  ASSERT_GT(
      runUntil([&] { return flatDistance(ball->transform().position(), keeper->transform().position()) >= r; }, 120),
      0);
  run(1);
  opponents[0]->transform().setPosition(keeper->transform().position() + vec3(-1.0f, 0.0f, 0.5f));
  run(1);
  EXPECT_LT(flatDistance(opponents[0]->transform().position(), keeper->transform().position()), r - 1.0f);
}

// A thrown ball that stays near the keeper keeps opponents out for a while, not for ever.
TEST_F(KeeperFixture, AThrownBallThatStaysNearTheKeeperKeepsOpponentsOutForAWhile) {
  const float r = GoalKeeper::kClearSpace;
  build({}, false, {{-1.5f, 0.0f, -28.0f}});
  core->state = CoreGame::InGameState::CAMERA_SHOW;  // no catch of the dropped ball
  startThrow(*keeper);
  ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
  // Once the throw's push has been applied, the ball drops dead two units in front.
  run(2);
  body().setVelocity(vec3(0.0f));
  ball->transform().setPosition(keeper->transform().position() + vec3(1.5f, 0.25f, 1.5f));
  auto stepIn = [&] {
    opponents[0]->transform().setPosition(keeper->transform().position() + vec3(-1.5f, 0.0f, 0.5f));
    run(1);
    return flatDistance(opponents[0]->transform().position(), keeper->transform().position());
  };
  run(static_cast<int>(1.0f * 60.0f));
  EXPECT_NEAR(stepIn(), r, 1e-3f);
  run(static_cast<int>((GoalKeeper::kThrowClearSeconds - 1.0f) * 60.0f));
  EXPECT_LT(stepIn(), r - 1.0f);
}

// An opponent pressing the keeper as it throws: the ball goes out to the pitch, not off the
// opponent and back into the keeper's own net.
TEST_F(KeeperFixture, AThrowPastAnOpponentPressingTheKeeperGoesOutToThePitch) {
  build({{1.0f, 0.0f, -23.0f}}, false, {{0.6f, 0.0f, -27.0f}});
  startThrow(*keeper);
  ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
  run(90);
  EXPECT_TRUE(events("goal").empty());
  EXPECT_GT(ball->transform().position().z, kSpot.z + 2.0f);
}

// A thrown ball is at body height for about half its way, and a figure it meets there knocks it
// back toward the net: the keeper throws past an opponent standing in the way of the nearest
// team-mate to one whose way is clear, and only with no clear way to anybody to the nearest. An
// opponent beyond the receiver is in nobody's way. (Off the middle, so that the line runs from
// where the ball really is.)
TEST_F(KeeperFixture, TheThrowGoesToATeamMateNobodyStandsInTheWayOf) {
  const vec3 at = kSpot + vec3(1.5f, 0.0f, 0.0f);
  // Just outside the keeper's clear space, on the line to the nearest team-mate.
  const vec3 inTheWay = at + vec3(0.3f, 0.0f, 4.4f);
  const vec3 nearest = at + vec3(0.8f, 0.0f, 9.0f);
  const vec3 beyondIt = at + vec3(1.2f, 0.0f, 13.0f);
  const vec3 clearButFarther = at + vec3(-7.0f, 0.0f, 8.0f);
  struct Case {
    std::vector<vec3> mateSpots;
    vec3 opponent;
    int expected;
  };
  const Case cases[] = {
      {{nearest, clearButFarther}, inTheWay, 1}, {{nearest}, inTheWay, 0}, {{nearest, clearButFarther}, beyondIt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mateSpots.size() << " mates, opponent at z " << c.opponent.z);
    build(c.mateSpots, false, {c.opponent});
    keeper->transform().setPosition(at);
    startThrow(*keeper);
    ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
    for (std::size_t i = 0; i < mates.size(); ++i) {
      EXPECT_EQ(mates[i]->state == Player::State::WAITING_FOR_PASS, static_cast<int>(i) == c.expected) << i;
    }
    if (c.mateSpots.size() == 2 && c.expected == 1) {
      run(90);
      EXPECT_TRUE(events("goal").empty());
      EXPECT_GT(ball->transform().position().z, kSpot.z + 5.0f);
    }
  }
}

// A keeper with the ball in its hands behind its goal line walks out with it before the throw;
// one without the ball stays where it is.
TEST_F(KeeperFixture, AKeeperHoldingTheBallInItsNetWalksOutBeforeItThrows) {
  for (const bool holding : {true, false}) {
    SCOPED_TRACE(holding ? "holding" : "not holding");
    build();
    core->state = CoreGame::InGameState::CAMERA_SHOW;  // no catch of the dropped ball
    keeper->transform().setPosition({0.0f, 0.0f, -30.8f});
    if (holding) startThrow(*keeper);
    if (!holding) keeper->state = K::SAQUE_PUERTA;  // a state that does not move the keeper
    run(10);
    const float z = keeper->transform().position().z;
    if (holding) {
      // 5 units a second; no further than 0.6 in front of the line at -30.
      EXPECT_NEAR(z, -30.8f + 5.0f * 10.0f * kFrame, 1e-3f);
      run(30);
      EXPECT_NEAR(keeper->transform().position().z, -30.0f + GoalKeeper::kOutOfNet, 1e-3f);
    } else {
      EXPECT_EQ(z, -30.8f);
    }
  }
}

TEST_F(KeeperFixture, OwnerRulesOfTheThrowAndTheWalkBack) {
  // A team-mate who has caught the throw keeps the ball when the throw ends.
  build({{3.0f, 0.0f, -22.0f}});
  GameObject& mate = mates[0]->gameObject();
  startThrow(*keeper);
  ASSERT_GT(runUntil([&] { return !body().isKinematic(); }, 120), 0);
  ball->owner = &mate;
  ASSERT_GT(runUntil([&] { return keeper->state == K::GO_ORIGIN_GOALKEEPER; }, 120), 0);
  run(2);
  EXPECT_EQ(ball->owner, &mate);

  // Called back mid-throw, the keeper lets the ball go and no longer owns it. (Outside open
  // play, so the keeper does not at once catch the ball it dropped.)
  build();
  core->state = CoreGame::InGameState::CAMERA_SHOW;
  startThrow(*keeper);
  run(10);
  ASSERT_TRUE(body().isKinematic());
  keeper->state = K::GO_ORIGIN_GOALKEEPER;
  run(1);
  EXPECT_EQ(ball->owner, nullptr);
  EXPECT_FALSE(body().isKinematic());

  // Walking back does not knock the ball out of the other keeper's hands.
  build({}, true);
  startThrow(*other);
  keeper->state = K::GO_ORIGIN_GOALKEEPER;
  run(10);
  EXPECT_EQ(ball->owner, &other->gameObject());
  EXPECT_TRUE(body().isKinematic());
}

TEST_F(KeeperFixture, DiveEndsInAThrowOnlyIfTheBallWasMetAndSlidesToItsSide) {
  struct Case {
    K dive;
    const char* clip;
    bool touched;
    float side;  // -1 slides toward the keeper's left (-x here)
    K after;
  };
  const Case cases[] = {
      {K::JUMP_LEFT, "gk_clear_left_up", false, -1.0f, K::STOLE_BALL},
      {K::JUMP_RIGHT_RASO, "gk_clear_right_down", true, 1.0f, K::PASS_HAND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    build();
    keeper->distanceToJump = 2.0f;
    keeperAnim().play(c.clip);
    keeper->state = c.dive;
    run(2);
    EXPECT_EQ(keeper->capsuleCollider->direction(), 0);  // lying
    if (c.touched) {
      ball->transform().setPosition(keeper->transform().position() + vec3(0.0f, 0.5f, 0.3f));
      keeper->onCollisionStay(Collision{&ball->gameObject(), nullptr, nullptr, vec3(0.0f), 0.0f, {}});
      EXPECT_TRUE(keeper->despeje);
    }
    ASSERT_GT(runUntil([&] { return keeper->state != c.dive; }, 200), 0);
    EXPECT_EQ(keeper->state, c.after);
    EXPECT_EQ(ball->owner == &keeper->gameObject(), c.touched);
    EXPECT_FALSE(keeper->despeje);
    EXPECT_EQ(keeper->capsuleCollider->direction(), 1);
    // 2 units/s for the first 45 % of a 1.4 s clip.
    EXPECT_NEAR(keeper->transform().position().x, c.side * 2.0f * 0.45f * 1.4f, 0.05f);
  }
}

TEST_F(KeeperFixture, TheLandingEndsSlowMotionButNeverAPause) {
  struct Case {
    float scaleDuringDive;
    float expected;
  };
  const Case cases[] = {{0.4f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleDuringDive);
    build();
    keeperAnim().play("gk_clear_left_down");
    keeper->state = K::JUMP_LEFT_RASO;
    ASSERT_GT(runUntil([&] { return keeperAnim().normalizedTime("gk_clear_left_down") > 0.5f; }, 120), 0);
    engine.events().clear();
    engine.time().setTimeScale(c.scaleDuringDive);
    run(20);
    EXPECT_EQ(engine.time().timeScale(), c.expected);
    // Every change of the scale is in the log, with its value.
    const auto changes = events("timescale");
    const std::size_t expectedChanges = c.scaleDuringDive == 1.0f ? 0u : c.expected == c.scaleDuringDive ? 1u : 2u;
    ASSERT_EQ(changes.size(), expectedChanges);
    if (!changes.empty()) {
      const std::string last = c.expected == 0.0f ? "\"value\":0" : "\"value\":1";
      EXPECT_NE(changes.back().find(last), std::string::npos) << changes.back();
    }
    engine.time().setTimeScale(1.0f);
  }
}

TEST_F(KeeperFixture, ThePracticeRigKeepsItsSlowMotionButNotThroughAPause) {
  build();
  GameObject& rigObj = engine.scene().createObject("rig");
  rigObj.transform().setPosition({0.0f, 0.25f, -16.0f});
  auto& rig = rigObj.addComponent<ShootTest>();
  rig.Ball = ball;
  rig.goalKeeper = keeper;
  rig.scaleTime = 0.5f;
  run(2);
  EXPECT_EQ(engine.time().timeScale(), 0.5f);
  engine.time().setTimeScale(0.0f);
  run(30);
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  engine.time().setTimeScale(1.0f);
  run(1);
  EXPECT_EQ(engine.time().timeScale(), 0.5f);
}

}  // namespace
}  // namespace pa::test
