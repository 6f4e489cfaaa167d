#include <string>

#include "match/Ball.h"
#include "match/MatchFixture.h"

namespace pa::test {
namespace {

// One person against an empty pitch: the scripted run of a real match scene, from taking the
// ball through a pass to a shot into the net. The visitors and their keeper stay in the
// dressing room so the run shows the home side's moves alone.
struct ScriptedMatch : MatchFixture {
  Ball* ball = nullptr;
  void SetUp() override {
    MatchFixture::SetUp();
    loadMatch();
    for (Player* p : team("OponentTeam")) p->gameObject().setActive(false);
    engine.scene().findWithTag("GoalKeeper_Opponent")->setActive(false);
    ball = core->Ball;
  }
  void hold(const char* name, bool down) { engine.input().setButton(name, down); }
  Player* owner() const { return ball->owner ? ball->owner->getComponent<Player>() : nullptr; }
  // Lines of these events in the order they came.
  std::vector<std::string> story() {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      for (const char* e : {"\"pass\"", "\"shot\"", "\"goal\"", "\"possession\""}) {
        if (l.find(std::string("\"event\":") + e) != std::string::npos) out.push_back(l);
      }
    }
    return out;
  }
};

constexpr const char* kRight = "joystick button 3";  // D: toward the visiting goal from the stand
constexpr const char* kPass = "joystick button 11";  // Q
constexpr const char* kShoot = "joystick button 10";  // E

TEST_F(ScriptedMatch, APersonTakesTheBallPassesToATeamMateInFrontAndScores) {
  GameObject* striker = engine.scene().find("Home 5");
  hold(kRight, true);
  ASSERT_GT(runUntil([&] { return ball->owner == striker; }, 300), 0);
  run(90);  // with the ball up the pitch
  hold(kRight, false);
  run(150);  // the midfielders run on past the carrier
  hold(kPass, true);
  run(1);
  hold(kPass, false);
  ASSERT_GT(runUntil([&] { return !events("pass").empty(); }, 60), 0);
  const std::string pass = events("pass").back();
  EXPECT_EQ(pass.find("\"receiver\":null"), std::string::npos) << pass;
  ASSERT_GT(runUntil([&] { return owner() && owner()->gameObject().name() != "Home 5"; }, 180), 0);
  hold(kRight, true);
  run(60);  // turned toward the goal
  hold(kShoot, true);
  run(21);  // a long hold: the stronger shot
  hold(kShoot, false);
  const int frames = runUntil([&] { return !events("goal").empty(); }, 240);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(core->score_local, 1);
  const auto told = story();
  ASSERT_EQ(told.size(), 3u);
  EXPECT_NE(told[0].find("\"pass\""), std::string::npos);
  EXPECT_NE(told[1].find("\"shot\",\"player\":\"Home 3\",\"clip\":\"shoot2\""), std::string::npos) << told[1];
  EXPECT_NE(told[2].find("\"goal\",\"side\":\"home\""), std::string::npos);
}

}  // namespace
}  // namespace pa::test
