// What each difficulty changes, level by level: the computer's paces and reaction, its tackle
// chance, a person's shot lift and the computer's shot speed. The keepers' reach and advance
// are pinned with the keepers.
#include <gtest/gtest.h>

#include <algorithm>

#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using L = CoreGame::LevelOfDifficulty;
using PS = Player::State;

const char* levelName(L l) {
  return l == L::EASY ? "Easy" : l == L::MEDIUM ? "Medium" : "Hard";
}

struct DifficultyFixture : PlayerFixture {
  void buildAt(L level, const std::vector<Spot>& homeSpots, const std::vector<Spot>& awaySpots) {
    engine.settings().setString("LevelOfDifficulty", levelName(level));
    build(homeSpots, awaySpots);
    run(1);
    ASSERT_EQ(core->difficulty, level);
  }
};

TEST_F(DifficultyFixture, TheComputersPaceAndPatienceGrowWithTheLevel) {
  struct Case {
    L level;
    float chase, attack, wait;
  };
  const Case cases[] = {{L::EASY, 3.0f, 4.3f, 3.0f}, {L::MEDIUM, 5.5f, 5.3f, 3.0f}, {L::HARD, 6.8f, 7.3f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(levelName(c.level));
    buildAt(c.level, {{{0, 0, -10}}}, {{{0, 0, 10}, 180}});
    EXPECT_FLOAT_EQ(away[0]->speedOfOponent, c.chase);
    EXPECT_FLOAT_EQ(away[0]->speedOfOponentAttack, c.attack);
    EXPECT_FLOAT_EQ(away[0]->periodTimeToWaitStole, c.wait);
  }
}

// A chaser with the carrier's ball just in front of it slides in on a share of the frames: one
// in five on Easy, one in three on Medium and Hard. The same trials on every level, so the
// shares compare as the chances do.
TEST_F(DifficultyFixture, TheComputerSlidesInLessOftenOnEasy) {
  float share[3] = {};
  for (const L level : {L::EASY, L::MEDIUM, L::HARD}) {
    SCOPED_TRACE(levelName(level));
    buildAt(level, {{{0, 0, 1.7f}, 180}}, {{{0, 0, 0}}});
    engine.prefabs().add("slizg", [](GameObject&) {});
    Player& chaser = *away[0];
    int slides = 0;
    constexpr int kTries = 900;
    for (int i = 0; i < kTries; ++i) {
      // The carrier holds the ball 0.9 in front of the chaser: in its reach, short of its body.
      chaser.state = PS::STOLE_BALL;
      chaser.getComponent<Animation>()->stop();
      chaser.transform().setPosition({0, 0, 0});
      chaser.transform().setEulerAngles({0, 0, 0});
      home[0]->transform().setPosition({0, 0, 1.7f});
      home[0]->transform().setEulerAngles({0, 180, 0});
      ball->transform().setPosition({0, 0.25f, 0.9f});
      ball->owner = &home[0]->gameObject();
      run(1);
      slides += chaser.state == PS::TACKLE;
    }
    ASSERT_GT(slides, 50);
    share[static_cast<int>(level)] = static_cast<float>(slides) / kTries;
  }
  EXPECT_NEAR(share[0] / share[1], 0.6f, 0.15f);
  EXPECT_NEAR(share[2] / share[1], 1.0f, 0.25f);
}

// A person's full bar rises no faster than the level allows, so it stays under the bar on the
// easier levels; the computer's shots are softer on Easy.
TEST_F(DifficultyFixture, ShotLiftAndTheComputersShotSpeedFollowTheLevel) {
  struct Case {
    L level;
    float liftTop;           // a person's full-bar shot
    float shotLow, shotTop;  // the computer's ground speed
  };
  const Case cases[] = {{L::EASY, 7.0f, 22.0f, 25.0f}, {L::MEDIUM, 8.5f, 10.0f, 25.0f}, {L::HARD, 10.5f, 12.0f, 25.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(levelName(c.level));
    buildAt(c.level, {{{0, 0, -20}}}, {{{0, 0, 20}}});
    float liftHi = 0.0f, lowest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
      for (Player* p : {home[0], away[0]}) {
        p->transform().setEulerAngles({0, 0, 0});
        p->barPosition = 63;
        ball->owner = &p->gameObject();
        p->_eventShoot();
        const vec3 v = body().velocity();
        if (p == home[0]) {
          liftHi = std::max(liftHi, v.y);
          EXPECT_GE(v.y, 4.0f);
        } else {
          const float g = glm::length(vec2(v.x, v.z));
          lowest = std::min(lowest, g);
          highest = std::max(highest, g);
        }
      }
    }
    EXPECT_LE(liftHi, c.liftTop + 1e-4f);
    EXPECT_GT(liftHi, c.liftTop - 0.3f);
    EXPECT_GE(lowest, c.shotLow - 1e-3f);
    EXPECT_LT(lowest, c.shotLow + 0.5f);
    EXPECT_LE(highest, c.shotTop + 1e-3f);
    EXPECT_GT(highest, c.shotTop - 0.5f);
  }
}

}  // namespace
}  // namespace pa::test
