#include <gtest/gtest.h>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "platform/physics/Rigidbody.h"

namespace pa::test {
namespace {

// The keeper's half of the restart after a goal: the conceding keeper throws to a field player
// of its own side, who is told to wait for the ball, and the ball reaches that player.
TEST_F(MatchFixture, AfterAGoalTheConcedingKeeperThrowsToOneOfItsFieldPlayers) {
  loadMatch();
  run(2);
  core->score_local = 1;
  core->scoredbylocal = true;
  core->state = CoreGame::InGameState::PRE_GOAL;
  core->timeToChangeState = 0.0f;
  ASSERT_GT(runUntil([&] { return !events("throw").empty(); }, 400), 0);
  const std::string line = events("throw").front();
  EXPECT_NE(line.find("\"keeper\":\"Visiting Keeper\""), std::string::npos) << line;
  Player* receiver = nullptr;
  for (Player* p : team("OponentTeam")) {
    if (line.find("\"receiver\":\"" + p->gameObject().name() + "\"") != std::string::npos) receiver = p;
  }
  ASSERT_NE(receiver, nullptr) << line;
  EXPECT_EQ(receiver->state, Player::State::WAITING_FOR_PASS);
  float nearest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    run(1);
    nearest = std::min(nearest, glm::length(core->Ball->transform().position() - receiver->transform().position()));
  }
  EXPECT_LT(nearest, 1.5f);
  auto* keeper = core->GoalKeeper_Opponent->getComponent<GoalKeeper>();
  EXPECT_NE(core->Ball->owner, &keeper->gameObject());
}

}  // namespace
}  // namespace pa::test
