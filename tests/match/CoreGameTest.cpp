#include <gtest/gtest.h>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/GlobalControl.h"
#include "match/PauseResumeHUD.h"
#include "platform/ui/Text.h"
#include "match/MatchFixture.h"

namespace pa::test {
namespace {

using S = CoreGame::InGameState;

TEST_F(MatchFixture, DifficultyComesFromTheStoreByExactName) {
  struct Case {
    const char* stored;  // nullptr: the key is absent
    CoreGame::LevelOfDifficulty expected;
  };
  const Case cases[] = {
      {nullptr, CoreGame::LevelOfDifficulty::MEDIUM}, {"Easy", CoreGame::LevelOfDifficulty::EASY},
      {"Medium", CoreGame::LevelOfDifficulty::MEDIUM}, {"Hard", CoreGame::LevelOfDifficulty::HARD},
      {"hard", CoreGame::LevelOfDifficulty::MEDIUM},   {"", CoreGame::LevelOfDifficulty::MEDIUM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    if (c.stored) engine.settings().setString("LevelOfDifficulty", c.stored);
    loadMatch();
    EXPECT_EQ(core->difficulty, c.expected);
    EXPECT_EQ(engine.settings().getString("LevelOfDifficulty"), c.stored ? c.stored : "Medium");
  }
}

TEST_F(MatchFixture, OnlineKindRenamesBothTeams) {
  engine.settings().setString("Local", "Spain");
  engine.settings().setString("Visit", "Brazil");
  engine.settings().setString("KindCompetition", "Friendly");
  loadMatch();
  EXPECT_EQ(engine.settings().getString("Local"), "Spain");
  engine.settings().setString("KindCompetition", "Online");
  loadMatch();
  EXPECT_EQ(engine.settings().getString("Local"), "Player_1");
  EXPECT_EQ(engine.settings().getString("Visit"), "Player_2");
  EXPECT_EQ(core->players.size(), 5u);
  EXPECT_EQ(core->oponents.size(), 5u);
  ASSERT_NE(core->goalkeeper, nullptr);
  ASSERT_NE(core->GoalKeeper_Opponent, nullptr);
}

TEST_F(MatchFixture, AGoalTakesThreeFramesPlusTheFourSecondPause) {
  loadMatch();
  run(2);
  engine.events().clear();
  // What the goal volume does when the home side scores.
  core->score_local = 1;
  core->scoredbylocal = true;
  core->state = S::PRE_GOAL;
  core->timeToChangeState = 0.0f;

  run(1);
  EXPECT_EQ(core->state, S::GOAL);
  for (Player* p : team("PlayerTeam1")) EXPECT_EQ(p->state, Player::State::CELEBRATION);
  for (Player* p : team("OponentTeam")) EXPECT_EQ(p->state, Player::State::SAD);

  const int pause = runUntil([&] { return core->state != S::GOAL; }, 400);
  EXPECT_NEAR(pause, 241, 1);  // 4 s of frames, the countdown firing below 0
  EXPECT_EQ(core->state, S::PREPARE_TO_KICK_OFF);
  run(1);
  EXPECT_EQ(core->state, S::KICK_OFF);
  // The conceding (visiting) keeper has the ball and will throw it.
  auto* visitingKeeper = core->GoalKeeper_Opponent->getComponent<GoalKeeper>();
  EXPECT_EQ(core->Ball->owner, core->GoalKeeper_Opponent);
  EXPECT_EQ(visitingKeeper->state, GoalKeeper::State::PASS_HAND);
  EXPECT_FALSE(core->scoredbylocal);
  run(1);
  EXPECT_EQ(core->state, S::PLAYING);
  for (Player* p : team("OponentTeam")) {
    EXPECT_EQ(p->state, Player::State::MOVE_AUTOMATIC);
    EXPECT_EQ(p->transform().position(), p->initialPosition);
  }
  const auto states = events("state");
  ASSERT_EQ(states.size(), 5u);
  EXPECT_NE(states[0].find("PRE_GOAL"), std::string::npos);
  EXPECT_NE(states[4].find("\"PLAYING\""), std::string::npos);
}

TEST_F(MatchFixture, KeepersAreHeldRestingDuringThePauseAndTheCountdownGatesEverything) {
  loadMatch();
  run(1);
  auto* homeKeeper = core->goalkeeper->getComponent<GoalKeeper>();
  homeKeeper->state = GoalKeeper::State::STOLE_BALL;
  core->state = S::GOAL;
  core->timeToChangeState = 1.0f;  // no state step for one second
  run(59);
  EXPECT_EQ(homeKeeper->state, GoalKeeper::State::STOLE_BALL);
  run(2);
  EXPECT_EQ(homeKeeper->state, GoalKeeper::State::RESTING);
}

TEST_F(MatchFixture, ScoreboardAndPauseButton) {
  loadMatch();
  core->score_local = 2;
  core->score_visiting = 1;
  run(1);
  EXPECT_EQ(engine.scene().find("Score")->getComponent<Text>()->text, "2-1");

  GameObject* pause = engine.scene().find("Pause");
  auto* button = pause->getComponent<PauseResumeHUD>();
  const float before = engine.scene().find("Clock")->getComponent<ScorerTimeHUD>()->timeMatch;
  button->OnClick();
  EXPECT_TRUE(button->bPaused);
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  run(120);
  EXPECT_EQ(engine.scene().find("Clock")->getComponent<ScorerTimeHUD>()->timeMatch, before);
  EXPECT_TRUE(button->invoke("OnClick"));  // what the bound button press calls
  EXPECT_FALSE(button->bPaused);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(MatchFixture, OneGlobalControlAcrossSceneLoads) {
  loadMatch();
  GlobalControl* first = GlobalControl::Instance(engine);
  ASSERT_NE(first, nullptr);
  first->licznik = 2.0f;
  loadMatch();
  run(1);
  EXPECT_EQ(GlobalControl::Instance(engine), first);
  EXPECT_EQ(first->licznik, 2.0f);
  int copies = 0;
  for (const auto& o : engine.scene().objects()) copies += o->name() == "GlobalObject";
  EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace pa::test
