#include <memory>
#include <string>

#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "players/AutoPlay.h"

namespace pa::test {
namespace {

double timeOf(const std::string& line) { return std::stod(line.substr(line.find(':') + 1)); }

// The bot plays person 1 in a real match against the computer: it scores, and after every
// goal the conceding keeper throws to one of its field players, who takes the ball.
TEST_F(MatchFixture, TheBotScoresTwiceAndPlayGoesOnAfterEachGoal) {
  engine.addSystem(std::make_shared<AutoPlay>(engine, 2));
  loadMatch();
  const int frames = runUntil([&] { return core->score_local >= 2; }, 200 * 60);
  ASSERT_GT(frames, 0) << "score " << core->score_local << "-" << core->score_visiting;
  run(10 * 60);
  for (const std::string& goal : events("goal")) {
    if (goal.find("\"side\":\"home\"") == std::string::npos) continue;
    const double t = timeOf(goal);
    SCOPED_TRACE(goal);
    bool thrown = false;
    bool taken = false;
    for (const std::string& l : engine.events().lines()) {
      if (timeOf(l) < t || timeOf(l) > t + 10.0) continue;
      if (l.find(R"("event":"throw","keeper":"Visiting Keeper","receiver":"Visitor)") != std::string::npos) thrown = true;
      if (thrown && l.find(R"("event":"possession","player":"Visitor)") != std::string::npos) taken = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(taken);
  }
  // The bot pressed only the game's names: its shots are person 1's shots.
  EXPECT_FALSE(events("shot").empty());
}

}  // namespace
}  // namespace pa::test
