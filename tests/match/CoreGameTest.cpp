/*
 * Drives the match's state machine by hand: a test loads the match, writes scores, flags, state or
 * countdown straight into core, steps frames with run or runUntil, and checks what the next steps
 * did to teams, keepers, ball, clock and scoreboard. The engine outlives every loadMatch within a
 * test, so stored settings carry from one case to the next, while core is looked up afresh by each
 * load and has to be set up again after it.
 */
#include <gtest/gtest.h>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/GlobalControl.h"
#include "match/MatchFixture.h"
#include "match/PauseResumeHUD.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace pa::test {
namespace {

using S = CoreGame::InGameState;

TEST_F(MatchFixture, DifficultyComesFromTheStoreByExactName) {
  struct Case {
    const char* stored;  // nullptr: the key is absent
    CoreGame::LevelOfDifficulty expected;
  };
  // The absent case has to come first. Settings survive a load, so after "Hard" a case that stores
  // nothing would still find "Hard" and play as HARD.
  const Case cases[] = {
      {nullptr, CoreGame::LevelOfDifficulty::MEDIUM},  {"Easy", CoreGame::LevelOfDifficulty::EASY},
      {"Medium", CoreGame::LevelOfDifficulty::MEDIUM}, {"Hard", CoreGame::LevelOfDifficulty::HARD},
      {"hard", CoreGame::LevelOfDifficulty::MEDIUM},   {"", CoreGame::LevelOfDifficulty::MEDIUM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    if (c.stored) engine.settings().setString("LevelOfDifficulty", c.stored);
    loadMatch();
    EXPECT_EQ(core->difficulty, c.expected);
    // Loading fills in an absent key with "Medium", but leaves an unmatched value alone: "hard"
    // plays as MEDIUM and still reads back as "hard".
    EXPECT_EQ(engine.settings().getString("LevelOfDifficulty"), c.stored ? c.stored : "Medium");
  }
}

TEST_F(MatchFixture, AnOnlineMatchKeepsBothTeamPicks) {
  engine.settings().setString("Local", "Spain");
  engine.settings().setString("Visit", "Brazil");
  engine.settings().setString("KindCompetition", "Friendly");
  loadMatch();
  EXPECT_EQ(engine.settings().getString("Local"), "Spain");
  // The second load runs on the same store, so the picks must come through a friendly load and
  // then an online one.
  engine.settings().setString("KindCompetition", "Online");
  loadMatch();
  EXPECT_EQ(engine.settings().getString("Local"), "Spain");
  EXPECT_EQ(engine.settings().getString("Visit"), "Brazil");
  EXPECT_EQ(core->players.size(), 5u);
  EXPECT_EQ(core->oponents.size(), 5u);
  ASSERT_NE(core->goalkeeper, nullptr);
  ASSERT_NE(core->GoalKeeper_Opponent, nullptr);
}

TEST_F(MatchFixture, AGoalTakesThreeFramesPlusTheFourSecondPause) {
  loadMatch();
  // The opening kick-off has to finish before the log is cleared, or its state events would be
  // counted among the five expected below.
  run(2);
  engine.events().clear();
  // What the goal volume does when the home side scores.
  core->score_local = 1;
  core->scoredbylocal = true;
  core->state = S::PRE_GOAL;
  // A countdown at 0 drops below 0 on the next frame, so the single run(1) that follows is enough
  // to take the PRE_GOAL step.
  core->timeToChangeState = 0.0f;

  run(1);
  EXPECT_EQ(core->state, S::GOAL);
  for (Player* p : team("PlayerTeam1")) EXPECT_EQ(p->state, Player::State::CELEBRATION);
  for (Player* p : team("OponentTeam")) EXPECT_EQ(p->state, Player::State::SAD);

  // At 60 frames a second, 240 frames use up the 4 s and one more takes the countdown below 0,
  // hence 241; rounding in the summed frame times can shift that by one.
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
    // Exact equality works because this is the very frame on which play resumes, before anyone has
    // run off the spot.
    EXPECT_EQ(p->transform().position(), p->initialPosition);
  }
  const auto states = events("state");
  // One event for each state passed through: PRE_GOAL, GOAL, PREPARE_TO_KICK_OFF, KICK_OFF and
  // PLAYING.
  ASSERT_EQ(states.size(), 5u);
  EXPECT_NE(states[0].find("PRE_GOAL"), std::string::npos);
  EXPECT_NE(states[4].find("\"PLAYING\""), std::string::npos);
}

// The pause's countdown is set again for the next goal: every goal of a match pauses 4 s.
TEST_F(MatchFixture, EveryGoalOfAMatchPausesFourSeconds) {
  loadMatch();
  run(2);
  for (const bool home : {true, false, true}) {
    SCOPED_TRACE(home ? "home goal" : "visiting goal");
    (home ? core->score_local : core->score_visiting) += 1;
    core->scoredbylocal = home;
    core->state = S::PRE_GOAL;
    core->timeToChangeState = 0.0f;
    run(1);
    ASSERT_EQ(core->state, S::GOAL);
    // The limit of 900 frames is 15 s, so a pause that grew from goal to goal would be measured
    // and reported rather than cut off near 241.
    EXPECT_NEAR(runUntil([&] { return core->state != S::GOAL; }, 900), 241, 1);
    ASSERT_GT(runUntil([&] { return core->state == S::PLAYING; }, 60), 0);
    // Half a second of ordinary play separates this restart from the next goal.
    run(30);
  }
}

TEST_F(MatchFixture, TheKeeperOfTheSideThatConcededRestartsPlay) {
  struct Case {
    const char* name;
    bool scoredbylocal, scoredbyvisiting;
    bool homeKeeper, visitingKeeper;  // who holds the ball afterwards
  };
  const Case cases[] = {
      {"home goal", true, false, false, true},
      {"visiting goal", false, true, true, false},
      {"no goal (kick-off volume)", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadMatch();
    run(2);
    Ball* ball = core->Ball;
    auto* body = ball->getComponent<Rigidbody>();
    // The ball starts each case free and non-kinematic, so an owner or a kinematic body afterwards
    // comes from the restart itself.
    ball->owner = nullptr;
    body->setKinematic(false);
    core->scoredbylocal = c.scoredbylocal;
    core->scoredbyvisiting = c.scoredbyvisiting;
    core->state = S::PREPARE_TO_KICK_OFF;
    run(1);
    EXPECT_EQ(core->state, S::KICK_OFF);
    // A home goal gives the visiting keeper, a visiting goal the home keeper. With neither, holder
    // is null, and the checks below then expect a free ball and no keeper in PASS_HAND.
    GameObject* holder = c.homeKeeper ? core->goalkeeper : c.visitingKeeper ? core->GoalKeeper_Opponent : nullptr;
    EXPECT_EQ(ball->owner, holder);
    EXPECT_EQ(body->isKinematic(), holder != nullptr);
    for (GameObject* k : {core->goalkeeper, core->GoalKeeper_Opponent}) {
      EXPECT_EQ(k->getComponent<GoalKeeper>()->state == GoalKeeper::State::PASS_HAND, k == holder) << k->name();
    }
    // The flags must be used up here, since one left set would also choose the keeper at the
    // following kick-off.
    EXPECT_FALSE(core->scoredbylocal || core->scoredbyvisiting);
  }
}

TEST_F(MatchFixture, OnlineKickOffPutsTheBallTenUnitsFromTheCentreByWhoScored) {
  struct Case {
    bool scoredbylocal, scoredbyvisiting;
    float z;  // from the centre spot
  };
  for (const Case c : {Case{true, false, -10.0f}, Case{false, true, 10.0f}, Case{false, false, 10.0f}}) {
    SCOPED_TRACE(c.z);
    loadMatch();
    // Set on core after the load, because loadMatch points core at the newly built match.
    core->kindCompetition = CoreGame::eKindCompetition::ONLINE;
    run(2);
    // The centre is moved off the origin to show that the offset counts from the centre spot: with
    // z at 2, a home goal puts the ball at -8 and the other two cases at 12.
    core->center->transform().setPosition({1.0f, 0.0f, 2.0f});
    Ball* ball = core->Ball;
    ball->getComponent<Rigidbody>()->setKinematic(true);  // the placement itself, not the roll after it
    core->scoredbylocal = c.scoredbylocal;
    core->scoredbyvisiting = c.scoredbyvisiting;
    core->state = S::PREPARE_TO_KICK_OFF;
    run(1);
    EXPECT_EQ(core->state, S::KICK_OFF);
    EXPECT_EQ(ball->transform().position(), vec3(1.0f, 0.0f, 2.0f + c.z));
    EXPECT_EQ(ball->owner, nullptr);  // online, no keeper is handed the ball
    EXPECT_FALSE(core->scoredbylocal || core->scoredbyvisiting);
  }
}

TEST_F(MatchFixture, KeepersAreHeldRestingDuringThePauseAndTheCountdownGatesEverything) {
  loadMatch();
  run(1);
  auto* homeKeeper = core->goalkeeper->getComponent<GoalKeeper>();
  // STOLE_BALL serves as a marker: it stays until a state step in GOAL overwrites it with RESTING.
  homeKeeper->state = GoalKeeper::State::STOLE_BALL;
  core->state = S::GOAL;
  core->timeToChangeState = 1.0f;  // no state step for one second
  // After 59 frames about 0.017 s of the countdown is left, so nothing has stepped; two more
  // frames take it below 0 and the GOAL step runs.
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
  // Two seconds' worth of frames at time scale 0 add nothing to the clock, so it must equal its
  // earlier reading exactly.
  run(120);
  EXPECT_EQ(engine.scene().find("Clock")->getComponent<ScorerTimeHUD>()->timeMatch, before);
  // OnClick toggles, so this second call, made by name, resumes the match.
  EXPECT_TRUE(button->invoke("OnClick"));  // what the bound button press calls
  EXPECT_FALSE(button->bPaused);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(MatchFixture, OneGlobalControlAcrossSceneLoads) {
  loadMatch();
  GlobalControl* first = GlobalControl::Instance(engine);
  ASSERT_NE(first, nullptr);
  // A marker value: finding it after the reload shows that the object kept its state as well as
  // its address.
  first->licznik = 2.0f;
  loadMatch();
  run(1);
  EXPECT_EQ(GlobalControl::Instance(engine), first);
  EXPECT_EQ(first->licznik, 2.0f);
  int copies = 0;
  // objects() lists hidden objects too, so an inactive duplicate would also be counted.
  for (const auto& o : engine.scene().objects()) copies += o->name() == "GlobalObject";
  EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace pa::test
