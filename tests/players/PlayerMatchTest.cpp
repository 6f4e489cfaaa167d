#include <string>

#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "presentation/MyCamera.h"
#include "scenes/MatchScene.h"

namespace pa::test {
namespace {

// One person against an empty pitch: the scripted run of a real match scene, from taking the
// ball through a pass to a shot into the net. The other side and its keeper stay in the
// dressing room so the run shows the moves of one side alone.
struct ScriptedMatch : MatchFixture {
  Ball* ball = nullptr;
  void start(bool twoPlayers) {
    engine.scenes().add(92, "TwoPlayerMatch", [](Scene& s) { buildMatchScene(s, true); });
    ASSERT_TRUE(engine.loadSceneNow(twoPlayers ? 92 : 2));
    core = engine.scene().findObjectOfType<CoreGame>();
    const char* away = twoPlayers ? "PlayerTeam1" : "OponentTeam";
    for (Player* p : team(away)) p->gameObject().setActive(false);
    engine.scene().findWithTag(twoPlayers ? "GoalKeeper" : "GoalKeeper_Opponent")->setActive(false);
    ball = core->Ball;
    // The script presses fixed directions: the camera stays where it starts, looking across the
    // pitch, so its axes (the stick's) stay those of the pitch.
    core->getComponent<MyCamera>()->setEnabled(false);
  }
  void hold(const char* name, bool down) { engine.input().setButton(name, down); }
  Player* owner() const { return ball->owner ? ball->owner->getComponent<Player>() : nullptr; }
  // Lines of these events in the order they came.
  std::vector<std::string> story() {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      for (const char* e : {"\"pass\"", "\"shot\"", "\"goal\""}) {
        if (l.find(std::string("\"event\":") + e) != std::string::npos) out.push_back(l);
      }
    }
    return out;
  }
};

TEST_F(ScriptedMatch, APersonTakesTheBallPassesToATeamMateInFrontAndScores) {
  struct Case {
    bool two;
    const char* striker;
    const char* ahead;  // the stick toward the goal this person attacks, as the match camera sees it
    const char* pass;
    const char* shoot;
    const char* side;
  };
  // The camera looks across the pitch from the near side: the home side attacks to the left.
  // Person 1: A, Q, E. Person 2: L, U, O.
  const Case cases[] = {
      {false, "Home 5", "joystick button 4", "joystick button 11", "joystick button 10", "home"},
      {true, "Visitor 5", "joystick button 1", "joystick button 9", "joystick button 8", "visiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.striker);
    start(c.two);
    engine.events().clear();
    GameObject* striker = engine.scene().find(c.striker);
    hold(c.ahead, true);
    ASSERT_GT(runUntil([&] { return ball->owner == striker; }, 300), 0);
    run(110);  // with the ball up the pitch
    hold(c.ahead, false);
    run(250);  // the midfielders run on past the carrier
    hold(c.pass, true);
    run(1);
    hold(c.pass, false);
    ASSERT_GT(runUntil([&] { return !events("pass").empty(); }, 60), 0);
    const std::string pass = events("pass").back();
    EXPECT_EQ(pass.find("\"receiver\":null"), std::string::npos) << pass;
    ASSERT_GT(runUntil([&] { return owner() && &owner()->gameObject() != striker; }, 180), 0);
    const std::string receiver = owner()->gameObject().name();
    hold(c.ahead, true);
    run(20);  // turning toward the goal
    hold(c.shoot, true);
    run(21);  // a long hold: the stronger shot
    hold(c.shoot, false);
    const int gf = runUntil([&] { return !events("goal").empty(); }, 240);
    ASSERT_GT(gf, 0);
    hold(c.ahead, false);
    const auto told = story();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[0].find("\"pass\""), std::string::npos);
    EXPECT_NE(told[1].find("\"shot\",\"player\":\"" + receiver + "\",\"clip\":\"shoot2\""), std::string::npos)
        << told[1];
    EXPECT_NE(told[2].find(std::string("\"goal\",\"side\":\"") + c.side), std::string::npos);
  }
}

}  // namespace
}  // namespace pa::test
