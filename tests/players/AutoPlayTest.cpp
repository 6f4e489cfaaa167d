#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "players/AutoPlay.h"

namespace pa::test {
namespace {

double timeOf(const std::string& line) {
  return std::stod(line.substr(line.find(':') + 1));
}

// The bot plays person 1 in a real match against the computer: it scores, and after every
// goal the conceding keeper throws to one of its field players and play goes on.
TEST_F(MatchFixture, TheBotScoresTwiceAndPlayGoesOnAfterEachGoal) {
  engine.settings().setString("LevelOfDifficulty", "Easy");  // the bot's two goals come soon
  engine.settings().setString("Help", "off");
  engine.random().setSeed(2);  // a match in which the bot's second goal comes well inside the limit
  engine.addSystem(std::make_shared<AutoPlay>(engine, 1));
  loadMatch();
  const int frames = runUntil([&] { return core->score_local >= 2; }, 200 * 60);
  ASSERT_GT(frames, 0) << "score " << core->score_local << "-" << core->score_visiting;
  // 10 s of play after the second goal (slow motion stretches them).
  const double second = engine.scene().timeSinceLoad();
  runUntil([&] { return engine.scene().timeSinceLoad() > second + 10.1; }, 30 * 60);
  // A goal with less than 10 s of play after it (a third one late in the run) is not judged.
  const double end = engine.scene().timeSinceLoad();
  int judged = 0;
  for (const std::string& goal : events("goal")) {
    if (goal.find("\"side\":\"home\"") == std::string::npos) continue;
    const double t = timeOf(goal);
    if (t + 10.0 > end) continue;
    ++judged;
    SCOPED_TRACE(goal);
    bool thrown = false;
    bool taken = false;
    for (const std::string& l : engine.events().lines()) {
      if (timeOf(l) < t || timeOf(l) > t + 10.0) continue;
      if (l.find(R"("event":"throw","keeper":"Visiting Keeper","receiver":"Visitor)") != std::string::npos)
        thrown = true;
      // A field player takes it: the receiver, or the bot cutting the throw out.
      if (thrown && (l.find(R"("event":"possession","player":"Visitor)") != std::string::npos ||
                     l.find(R"("event":"possession","player":"Home )") != std::string::npos)) {
        taken = true;
      }
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(taken);
  }
  EXPECT_GE(judged, 2);
  // The bot pressed only the game's names: its shots are person 1's shots.
  EXPECT_FALSE(events("shot").empty());
  // Every number in the log is finite: a null stands only for nobody.
  for (const std::string& l : engine.events().lines()) {
    for (std::size_t at = l.find(":null"); at != std::string::npos; at = l.find(":null", at + 1)) {
      const std::string key = l.substr(l.rfind(",\"", at) + 2, at - l.rfind(",\"", at) - 3);
      EXPECT_TRUE(key == "player" || key == "receiver") << l;
    }
  }
}

// What only a picture shows (bone poses, dust, sparks) leaves the game alone: a seeded match
// plays the same whether pictures are drawn or not.
TEST(AutoPlayPicturesTest, ASeededMatchPlaysTheSameWithAndWithoutPictures) {
  auto play = [](bool drawn) {
    Engine engine(5);
    engine.log().setEcho(false);
    engine.events().setRecord(true);
    engine.setPicturesDrawn(drawn);
    engine.scenes().add(2, "Match", [](Scene& s) { buildMatchScene(s); });
    engine.addSystem(std::make_shared<AutoPlay>(engine, 5));
    EXPECT_TRUE(engine.loadSceneNow(2));
    for (int i = 0; i < 40 * 60; ++i) engine.tick(kFrame);
    return engine.events().lines();
  };
  const std::vector<std::string> drawn = play(true);
  const std::vector<std::string> blind = play(false);
  EXPECT_EQ(drawn, blind);
  int shots = 0;
  for (const std::string& l : drawn) shots += l.find(R"("event":"shot")") != std::string::npos;
  EXPECT_GT(shots, 0);  // long enough to have play in it
}

// The spot each side attacks faces into the pitch: a computer attacker's distance in front of
// the goal line is its z in that spot's frame.
TEST_F(MatchFixture, EachAttackedGoalSpotFacesIntoThePitch) {
  loadMatch();
  for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
    for (Player* p : team(tag)) {
      ASSERT_NE(p->goalPosition, nullptr);
      const Transform& goal = p->goalPosition->transform();
      EXPECT_GT(goal.inverseTransformPoint({0, 0, 0}).z, 25.0f) << p->gameObject().name();
    }
  }
}

// A whole seeded match seen through the match camera: it goes along the touchline toward
// either goal, and its view never turns far from straight across the pitch, so that left on
// the stick always means toward the visitors' goal.
TEST_F(MatchFixture, TheCameraTravelsAlongTheTouchlineAndLooksStraightAcrossAllMatch) {
  engine.random().setSeed(5);
  engine.addSystem(std::make_shared<AutoPlay>(engine, 5));
  loadMatch();
  GameObject* camera = engine.scene().findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  float worstYaw = 0.0f;
  float nearest = 0.0f;
  float furthest = 0.0f;
  int n = 0;
  const int frames = runUntil(
      [&] {
        const vec3 f = camera->transform().forward();
        worstYaw = std::max(worstYaw, std::abs(glm::degrees(std::atan2(f.z, f.x))));
        const float z = camera->transform().position().z;
        nearest = std::min(nearest, z);
        furthest = std::max(furthest, z);
        return ++n % 60 == 0 && !events("result").empty();
      },
      320 * 60);
  ASSERT_GT(frames, 0) << "the match did not end";
  EXPECT_LE(worstYaw, 12.0f);
  EXPECT_LT(nearest, -20.0f);
  EXPECT_GT(furthest, 20.0f);
}

}  // namespace
}  // namespace pa::test
