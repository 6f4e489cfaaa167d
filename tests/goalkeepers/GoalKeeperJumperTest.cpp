#include <gtest/gtest.h>

#include "goalkeepers/KeeperFixture.h"

namespace pa::test {
namespace {

using K = GoalKeeper::State;
using L = CoreGame::LevelOfDifficulty;

constexpr float kUnset = -99.0f;

struct JumperFixture : KeeperFixture {
  // The ball 8 units out, `side` units to the side, moving at `speed` toward the point
  // (aimX, aimY) on the keeper's plane.
  void shoot(float aimX, float aimY, float speed = 20.0f, float side = 0.0f) {
    const vec3 from = kSpot + vec3(side, 0.5f, 8.0f);
    body().setPosition(from);
    ball->transform().setPosition(from);
    body().setVelocity(safeNormalize(kSpot + vec3(aimX, aimY, 0.0f) - from) * speed);
  }
  // Enters the ball into the trigger until the keeper reacts (one entry in five is ignored);
  // false when it never did.
  bool enter(int tries = 20) {
    keeper->distanceToJump = kUnset;
    Collider& c = *ball->getComponent<SphereCollider>();
    for (int i = 0; i < tries; ++i) {
      jumper->onTriggerEnter(c);
      if (keeper->distanceToJump != kUnset) return true;
    }
    return false;
  }
};

TEST_F(JumperFixture, DivesToTheSideAndHeightOfTheBallsAim) {
  struct Case {
    float aimX, aimY;
    K dive;  // RESTING: no dive
    const char* clip;
  };
  const Case cases[] = {
      {-2.0f, 0.3f, K::JUMP_LEFT_RASO, "gk_clear_left_down"},
      {-2.0f, 1.8f, K::JUMP_LEFT, "gk_clear_left_up"},
      {2.0f, 0.3f, K::JUMP_RIGHT_RASO, "gk_clear_right_down"},
      {2.0f, 1.8f, K::JUMP_RIGHT, "gk_clear_right_up"},
      {0.3f, 1.0f, K::RESTING, nullptr},  // at the body: left to the catch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aimX << ", " << c.aimY);
    build();
    keeper->transform().setEulerAngles({0.0f, 20.0f, 0.0f});  // turned toward a ball on its right
    shoot(c.aimX, c.aimY);
    ASSERT_TRUE(enter());
    EXPECT_EQ(keeper->state, c.dive);
    if (!c.clip) continue;
    EXPECT_TRUE(keeperAnim().isPlaying(c.clip));
    EXPECT_NEAR(keeper->transform().eulerAngles().y, 0.0f, 1e-3f);  // squared up to the goal
    const auto dives = events("dive");
    ASSERT_EQ(dives.size(), 1u);
    EXPECT_NE(dives[0].find(c.clip), std::string::npos);
  }
}

TEST_F(JumperFixture, TheDiveSpeedIsTwiceTheAimsOffsetUpToTheDifficultysReach) {
  struct Case {
    L level;
    bool computer;  // the computer's keeper; otherwise a person's
    float aimX;
    float expected;
  };
  // The aim point lies one unit short of the keeper's distance, so an aim 2 units to the side
  // from 8 units out is at (-1.70, 0.5, 1.19) in the keeper's frame: 2|L| = 4.28. The
  // computer's keeper reaches further with the level; a person's reaches furthest on Easy.
  const Case cases[] = {
      {L::EASY, true, -2.0f, 0.5f},    {L::MEDIUM, true, -2.0f, 3.0f},  {L::HARD, true, -2.0f, 4.276f},
      {L::HARD, true, -6.0f, 6.0f},    {L::EASY, false, -2.0f, 4.276f}, {L::EASY, false, -6.0f, 6.0f},
      {L::MEDIUM, false, -2.0f, 3.0f}, {L::HARD, false, -2.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.level) << (c.computer ? " computer " : " person ") << c.aimX);
    build();
    // The same keeper at the same goal, played by the computer or by a person.
    if (c.computer) keeper->gameObject().setTag("GoalKeeper_Opponent");
    ASSERT_EQ(keeper->playsForComputer(), c.computer);
    core->difficulty = c.level;
    shoot(c.aimX, 0.5f);
    ASSERT_TRUE(enter());
    EXPECT_NEAR(keeper->distanceToJump, c.expected, 0.01f);
  }
}

TEST_F(JumperFixture, EntriesThatNeverCauseADive) {
  struct Case {
    const char* what;
    std::function<void(JumperFixture&)> setUp;
    bool setsSpeed;  // still sets the dive speed
  };
  const Case cases[] = {
      {"moving away from the goal",
       [](JumperFixture& f) {
         f.body().setVelocity({0.0f, 0.0f, 20.0f});
       },
       false},
      {"not moving", [](JumperFixture& f) { f.body().setVelocity(vec3(0.0f)); }, false},
      {"behind the keeper",
       [](JumperFixture& f) {
         f.body().setPosition(kSpot + vec3(1.0f, 0.5f, -0.5f));
         f.body().setVelocity({0.0f, 0.0f, -20.0f});
       },
       false},
      {"keeper walking back", [](JumperFixture& f) { f.keeper->state = K::GO_ORIGIN_GOALKEEPER; }, false},
      {"no goal", [](JumperFixture& f) { f.keeper->goal = nullptr; }, false},
      {"slower than 6", [](JumperFixture& f) { f.shoot(-2.0f, 0.5f, 5.9f); }, true},
      {"held by a player", [](JumperFixture& f) { f.ball->owner = f.centre; }, true},
      {"already diving", [](JumperFixture& f) { f.keeperAnim().play("gk_clear_right_up"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    shoot(-2.0f, 0.5f);
    c.setUp(*this);
    const K before = keeper->state;
    EXPECT_EQ(enter(), c.setsSpeed);
    EXPECT_EQ(keeper->state, before);
    EXPECT_TRUE(events("dive").empty());
  }
}

TEST_F(JumperFixture, AboutOneEntryInFiveIsIgnored) {
  build();
  shoot(0.0f, 1.0f);  // at the body: no dive, so every entry can be counted
  Collider& c = *ball->getComponent<SphereCollider>();
  int ignored = 0;
  for (int i = 0; i < 500; ++i) {
    keeper->distanceToJump = kUnset;
    jumper->onTriggerEnter(c);
    ignored += keeper->distanceToJump == kUnset;
  }
  EXPECT_GT(ignored, 70);
  EXPECT_LT(ignored, 130);
}

TEST_F(JumperFixture, AShotThroughTheTriggerMakesTheKeeperDive) {
  build();
  core->difficulty = L::HARD;
  // Four tries: an entry may be one of those let through.
  for (int shot = 0; shot < 4 && keeper->state == K::RESTING; ++shot) {
    keeper->transform().setPosition(kSpot);
    keeper->transform().setRotation(quat(1, 0, 0, 0));
    body().setKinematic(false);
    ball->owner = nullptr;
    body().setPosition(kSpot + vec3(0.0f, 0.5f, 12.0f));
    body().setVelocity(safeNormalize(vec3(3.0f, 1.1f, -12.0f)) * 20.0f);
    runUntil([&] { return keeper->state != K::RESTING || ball->transform().position().z < kSpot.z; }, 60);
  }
  // Falling as it comes, the ball is aimed low by the time it is judged.
  EXPECT_EQ(keeper->state, K::JUMP_RIGHT_RASO);
  run(30);
  EXPECT_GT(keeper->transform().position().x, 0.5f);  // sliding toward the ball's side
}

}  // namespace
}  // namespace pa::test
