#include <gtest/gtest.h>

#include <cmath>

#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "match/TeamShield.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace pa::test {
namespace {

using S = CoreGame::InGameState;

double eventTime(const std::string& line) {
  return std::stod(line.substr(line.find(':') + 1));
}

TEST_F(MatchFixture, ClockReachesMinuteFourAfterTheLengthOption) {
  struct Case {
    int option;  // 0: key absent
    double whistle;
  };
  for (const Case c : {Case{0, 242.4}, Case{10, 484.8}}) {
    SCOPED_TRACE(c.option);
    if (c.option) engine.settings().setInt("TimeMatch", c.option);
    loadMatch();
    core->bFirstHalf = 1;  // keep the whistle out of the way: only the clock is measured
    for (const char* side : {"PlayerTeam1", "OponentTeam"}) {
      for (Player* p : team(side)) p->setEnabled(false);  // and the goals, which stop it
    }
    engine.events().clear();
    ScorerTimeHUD* clock = core->scorerTime;
    const int frames = runUntil([&] { return clock->minutes >= 4; }, 40000);
    EXPECT_NEAR(frames / 60.0, c.whistle, 0.1);
    const auto minutes = events("minute");
    ASSERT_EQ(minutes.size(), 4u);
    EXPECT_NE(minutes[3].find("\"minute\":4"), std::string::npos);
    EXPECT_NEAR(eventTime(minutes[3]), c.whistle, 0.1);
  }
}

TEST_F(MatchFixture, ClockShowsZeroPaddedTimeAndNeverSixtySeconds) {
  loadMatch();
  ScorerTimeHUD* clock = core->scorerTime;
  Text* text = clock->getComponent<Text>();
  int lastSeconds = -1;
  bool sawRollover = false;
  for (int i = 0; i < 120 * 60 && !sawRollover; ++i) {  // goal pauses hold the clock
    engine.tick(kFrame);
    ASSERT_LT(clock->seconds, 60);
    if (lastSeconds == 59 && clock->seconds != 59) {
      EXPECT_EQ(clock->seconds, 0);
      EXPECT_EQ(text->text, "01:00");
      sawRollover = true;
    }
    lastSeconds = clock->seconds;
  }
  EXPECT_TRUE(sawRollover);
  clock->minutes = 0;
  clock->timeMatch = (3 * 6000 + 7 * 100) / 5.5f + 0.01f;
  core->state = S::GOAL;
  core->timeToChangeState = 100.0f;
  run(2);  // at least one physics step
  EXPECT_EQ(text->text, "03:07");
  // Outside open play and while paused the clock stands still.
  const float held = clock->timeMatch;
  run(300);
  EXPECT_EQ(clock->timeMatch, held);
  core->state = S::PLAYING;
  engine.time().setTimeScale(0.0f);
  run(300);
  EXPECT_EQ(clock->timeMatch, held);
}

TEST_F(MatchFixture, TheClosingMinutesSoundLastsTwentySeconds) {
  loadMatch();
  auto& sounds = dynamic_cast<NullAudioBackend&>(audioBackend(engine));
  core->scorerTime->timeMatch = 18000.0f / 5.5f - 0.05f;  // just before minute 3
  ASSERT_GT(runUntil([&] { return sounds.count("final_minutes") > 0; }, 60), 0);
  ASSERT_NE(core->audioSource, nullptr);
  EXPECT_TRUE(core->audioSource->isPlaying());
  run(20 * 60 - 6);
  EXPECT_TRUE(core->audioSource->isPlaying());  // longer than one play of its clip
  run(12);
  EXPECT_FALSE(core->audioSource->isPlaying());
  EXPECT_EQ(sounds.count("final_minutes"), 1);
}

// Skips to the last step before minute 4, with the given score and mode.
void endMatch(MatchFixture& f, int home, int visiting, bool twoPlayers) {
  f.loadMatch();
  f.core->zmieniacztrybu->setActive(twoPlayers);
  f.core->score_local = home;
  f.core->score_visiting = visiting;
  f.core->scorerTime->timeMatch = 24000.0f / 5.5f - 0.05f;
  f.engine.events().clear();
}

TEST_F(MatchFixture, EndOfMatchTimelines) {
  struct Case {
    const char* name;
    int home, visiting;
    bool twoPlayers;
    const char* result;
    int nextIndex;
    double loadAt;
    int fameGain;
  };
  const Case cases[] = {
      {"one-player home win", 2, 1, false, "home", 3, 8.2, 30},
      {"two-player home win", 2, 1, true, "home", 0, 14.3, 30},
      {"draw", 1, 1, false, "draw", 0, 14.3, 0},
      {"defeat", 0, 3, false, "visiting", 0, 14.3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.settings().setInt("fame", 100);
    endMatch(*this, c.home, c.visiting, c.twoPlayers);
    auto& sounds = dynamic_cast<NullAudioBackend&>(audioBackend(engine));
    sounds.clear();
    const int frames = runUntil([&] { return engine.scenes().currentIndex() != 2; }, 20 * 60);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(engine.scenes().currentIndex(), c.nextIndex);
    const auto results = events("result");
    ASSERT_EQ(results.size(), 1u);  // the repeated routines stay quiet
    EXPECT_NE(results[0].find(std::string("\"") + c.result + "\""), std::string::npos);
    const double start = eventTime(events("minute").at(0));
    EXPECT_NEAR(eventTime(results[0]) - start, 2.1, 0.05);
    EXPECT_NEAR(frames / 60.0, c.loadAt, 0.1);
    EXPECT_EQ(engine.settings().getInt("fame"), 100 + c.fameGain);
    EXPECT_EQ(engine.settings().getInt("ScoreLocal"), c.home);
    const std::string scoreWrite = R"("event":"settings","key":"ScoreLocal","value":)" + std::to_string(c.home) + "}";
    bool logged = false;
    for (const auto& l : events("settings")) logged = logged || l.find(scoreWrite) != std::string::npos;
    EXPECT_TRUE(logged) << scoreWrite;
    EXPECT_EQ(engine.settings().getInt("ScoreVisit"), c.visiting);
    EXPECT_EQ(engine.log().contains("Interstitial ad is not cached"), true);
    // One whistle and one result sound; outside a one-player win the game-over sound comes
    // again from the routine started 4 s after the first.
    EXPECT_EQ(sounds.count("whistle"), 1);
    EXPECT_EQ(sounds.count("final_minutes"), 1);  // the closing-minutes sound, started once
    EXPECT_EQ(sounds.count(std::string(c.result) == "draw" ? "draw" : "win"), 1);
    EXPECT_EQ(sounds.count("game_over"), c.nextIndex == 0 ? 2 : 0);
    // The match's closing sounds all play at the controller's end-of-match volume.
    for (const auto& p : sounds.plays()) {
      if (p.clip == "whistle" || p.clip == "win" || p.clip == "draw" || p.clip == "game_over") {
        EXPECT_FLOAT_EQ(p.volume, 0.7f) << p.clip;
      }
    }
  }
}

TEST_F(MatchFixture, TheEndOfMatchAdvertComesAsTheMatchIsLeftAndTheNextSceneWaitsForIt) {
  engine.settings().setString(HouseAds::kConsentKey, "yes");
  auto ads = installHouseAds(engine);
  struct Case {
    const char* name;
    int home, visiting;
    int nextIndex;
    double leaveAt;  // the one routine's way out: after GAME OVER, or straight after a win
  };
  const Case cases[] = {{"defeat", 0, 3, 0, 14.3}, {"one-player home win", 2, 1, 3, 8.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    endMatch(*this, c.home, c.visiting, false);
    auto& sounds = dynamic_cast<NullAudioBackend&>(audioBackend(engine));
    sounds.clear();
    // The result, and GAME OVER, are seen with nothing over them.
    const int frames = runUntil([&] { return ads->showing() != HouseAds::Showing::Nothing; }, 20 * 60);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames / 60.0, c.leaveAt, 0.1);
    ASSERT_EQ(events("result").size(), 1u);
    EXPECT_EQ(core->gameover->activeSelf(), c.nextIndex == 0);
    // Under the card the match is not left, and no repeated routine asks again or calls game over.
    const int gameOvers = sounds.count("game_over");
    // Nothing of the finished match moves meanwhile: no play, no state change, no store write
    // (each would be an event), no clock, the ball and the figures where they stood.
    const std::size_t lines = engine.events().lines().size();
    const double clock = engine.time().time();
    std::vector<vec3> stood{core->Ball->transform().position()};
    for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
      for (Player* p : team(tag)) stood.push_back(p->transform().position());
    }
    run(10 * 60);
    EXPECT_EQ(engine.events().lines().size(), lines) << engine.events().lines().back();
    EXPECT_EQ(engine.time().time(), clock);
    std::vector<vec3> now{core->Ball->transform().position()};
    for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
      for (Player* p : team(tag)) now.push_back(p->transform().position());
    }
    EXPECT_EQ(now, stood);
    EXPECT_EQ(engine.scenes().currentIndex(), 2);
    EXPECT_EQ(events("ad").size(), 1u);
    EXPECT_EQ(sounds.count("game_over"), gameOvers);
    ASSERT_TRUE(ads->closable());
    ads->close();
    run(1);
    EXPECT_EQ(engine.scenes().currentIndex(), c.nextIndex);
  }
}

TEST_F(MatchFixture, EndOfMatchPosesAndBanners) {
  endMatch(*this, 1, 1, false);
  run(2);
  EXPECT_EQ(core->state, S::GOAL);
  for (Player* p : team("PlayerTeam1")) EXPECT_EQ(p->state, Player::State::SAD);
  for (Player* p : team("OponentTeam")) EXPECT_EQ(p->state, Player::State::SAD);
  run(static_cast<int>(2.2 * 60));
  EXPECT_TRUE(core->remis->activeSelf());
  EXPECT_FALSE(core->FameText->activeSelf());
  run(static_cast<int>(6.2 * 60));
  EXPECT_FALSE(core->remis->activeSelf());
  EXPECT_TRUE(core->gameover->activeSelf());
}

TEST_F(MatchFixture, ShieldsShowTheBadgeNamedLikeTheTeam) {
  struct Case {
    const char* local;
    const char* expected;  // badge name shown, "" for the scene's own sprite
  };
  const Case cases[] = {{"Italy", "Italy"}, {"Player_1", ""}, {"", ""}, {"Spain", "Spain (2)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    engine.settings().setString("Local", c.local);
    engine.loadSceneNow([&](Scene& s) {
      GameObject& o = s.createObject("shield");
      o.addComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>(Sprite{"scene", nullptr, {}});
      auto& shield = o.addComponent<AskLocalShield>();
      for (const char* n : {"France", "Italy", "Spain", "Spain"}) {
        shield.shields.push_back(std::make_shared<Sprite>(Sprite{n, nullptr, {}}));
      }
      shield.shields.back()->rect = {1, 2, 3, 4};  // the second "Spain"
    });
    run(1);
    auto* renderer = engine.scene().find("shield")->getComponent<SpriteRenderer>();
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(renderer->sprite->name, "scene");
    } else if (std::string(c.expected) == "Spain (2)") {
      EXPECT_EQ(renderer->sprite->name, "Spain");
      EXPECT_EQ(renderer->sprite->rect.x, 1.0f);  // the last match wins
    } else {
      EXPECT_EQ(renderer->sprite->name, c.expected);
    }
  }
}

}  // namespace
}  // namespace pa::test

namespace pa::test {
namespace {

TEST(EndOfRunTest, AWinAtTheLastStadiumGoesBackToTheTitle) {
  Engine engine;
  engine.log().setEcho(false);
  engine.scenes().add(0, "MenuStart", [](Scene& s) { s.createObject("title"); });
  engine.scenes().add(2, "Stadium1", [](Scene& s) { buildMatchScene(s); });  // nothing at index 3
  ASSERT_TRUE(engine.loadSceneNow(2));
  auto* core = engine.scene().findObjectOfType<CoreGame>();
  core->score_local = 1;
  core->scorerTime->timeMatch = 24000.0f / 5.5f - 0.05f;
  int frames = 0;
  while (engine.scenes().currentIndex() == 2 && frames < 20 * 60) {
    engine.tick(kFrame);
    ++frames;
  }
  EXPECT_EQ(engine.scenes().currentIndex(), 0);
  EXPECT_NEAR(frames / 60.0, 8.2, 0.1);  // at the time the next stadium would have come
}

}  // namespace
}  // namespace pa::test
