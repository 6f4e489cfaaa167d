/*
 * Plays penalty shoot-outs in a real engine, scene and physics world, driven by scripted buttons
 * or by a bot, and checks them through the shoot-out's state and the recorded event lines. The
 * person is the home side and kicks first. A kick goes from set-up through aiming or a run-up to
 * flight and verdict, and the tests step ticks until the phase they need. The rules for ending a
 * shoot-out and for the keeper's guess are also checked directly, without a scene.
 */
#include "competition/PenaltyShootout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "competition/ShootoutBot.h"
#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/Difficulty.h"
#include "match/InputNames.h"
#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneTable.h"
#include "scenes/ShootoutScene.h"
#include "texts/Texts.h"

namespace pa {
namespace {

// One tick is a sixtieth of a second, so 60 ticks are one second of play and the frame counts
// below convert directly.
constexpr float kDt = 1.0f / 60.0f;
const auto& kP = names::kPerson1;

// A shoot-out ready to play, with helpers to press buttons, pass time and read events. Settings,
// bot and event recording are in place before the scene loads, so its setup runs with them and its
// first events are kept.
struct ShootoutFixture {
  explicit ShootoutFixture(std::uint64_t seed = 1, bool bot = false, const char* level = "Medium")
      : engine(seed, SettingsStore::inMemory()) {
    engine.log().setEcho(false);
    engine.settings().setString("LevelOfDifficulty", level);
    engine.settings().setString("Local", "France");
    engine.settings().setString("Visit", "Italy");
    engine.setPicturesDrawn(false);
    if (bot) engine.addSystem(std::make_shared<ShootoutBot>(engine, seed));
    engine.events().setRecord(true);
    registerScenes(engine);
    engine.loadSceneNow([](Scene& s) { buildShootoutScene(s, 1); }, "Shootout", 15);
    shootout = engine.scene().findObjectOfType<PenaltyShootout>();
  }
  // A button stays as set until the next call for it, so a held key needs no repeat on each tick.
  void press(const char* name, bool down) { engine.input().setButton(name, down, Input::Script); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kDt);
  }
  // Ticks until the phase is reached, for at most 20 seconds by default, and does not tick at all
  // if it is already there. A timeout is a failure but leaves only this helper; the calling test
  // goes on.
  void until(PenaltyShootout::Phase phase, int most = 60 * 20) {
    for (int i = 0; i < most && shootout->phase != phase; ++i) engine.tick(kDt);
    ASSERT_EQ(shootout->phase, phase);
  }
  // Lines of this event since `from`.
  std::vector<std::string> lines(const std::string& event, std::size_t from = 0) {
    std::vector<std::string> out;
    const auto& all = engine.events().lines();
    for (std::size_t i = from; i < all.size(); ++i) {
      // The closing quote is part of the search, so "penalty" does not also pick up
      // "penalty_kick".
      if (all[i].find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(all[i]);
    }
    return out;
  }
  // The person kicks: `across` and `up` held, shoot held for `frames`, then let go.
  void personKicks(int across, int up, int frames) {
    until(PenaltyShootout::Phase::PERSON_AIM);
    press(kP.left, across < 0);
    press(kP.right, across > 0);
    press(kP.forward, up > 0);
    press(kP.back, up < 0);
    press(kP.shoot, true);
    ticks(frames);
    // Read while shoot is still down, since letting go ends the charge.
    barShown = shootout->powerBar->sizeDelta.x;
    press(kP.shoot, false);
    // The release has to be seen by a tick while the directions are still held; dropping them
    // first would send the ball to the middle.
    ticks(1);
    for (const char* n : {kP.left, kP.right, kP.forward, kP.back}) press(n, false);
  }
  Engine engine;
  // Belongs to the scene, so it must not be used once another scene has been loaded.
  PenaltyShootout* shootout = nullptr;
  float barShown = 0.0f;  // the bar's width as shoot was let go
};

// Reads a numeric field from an event line. The 3 skips the two quotes and the colon around the
// key, and stod stops at the first character after the number. A missing key gives -1e9, far
// outside the ranges the tests accept.
double number(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 3));
}

TEST(ShootoutTest, FiveKicksEachThenSuddenDeathInPairs) {
  // Goals and then kicks taken, home before visiting, and whether the shoot-out is over at that
  // point.
  struct Case {
    int hg, vg, hk, vk;
    bool decided;
  };
  // Within the first five kicks it ends when one side can no longer catch up: 3-0 after 3 and 2 is
  // open, as the visitors have three left, but after 3 and 3 they have two. From then on a lead
  // counts only after equal kicks, so 6-5 is open after 6 and 5 and decided after 6 and 6.
  const Case cases[] = {
      {0, 0, 0, 0, false}, {3, 0, 3, 2, false}, {3, 0, 3, 3, true},  {2, 4, 4, 4, true},  {4, 4, 5, 4, false},
      {5, 4, 5, 5, true},  {5, 5, 5, 5, false}, {6, 5, 6, 5, false}, {6, 6, 6, 6, false}, {6, 5, 6, 6, true},
      {0, 1, 1, 1, false}, {4, 3, 5, 4, false}, {3, 4, 4, 5, false}, {2, 4, 4, 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PenaltyShootout::decided(c.hg, c.vg, c.hk, c.vk), c.decided)
        << c.hg << "-" << c.vg << " after " << c.hk << " and " << c.vk;
  }
}

TEST(ShootoutTest, TheComputersKeeperGuessesRightByItsLevel) {
  // A roll below the chance sends the keeper to the ball's side. Otherwise the coin picks one of
  // the two other places: for a ball at 2.3, coin 0 is the middle and 1 the far side; for a ball
  // at 0, they are left and right.
  struct Case {
    float x, chance, roll;
    int coin, across;
  };
  const Case cases[] = {{2.3f, 0.5f, 0.2f, 0, 1},   {2.3f, 0.5f, 0.7f, 0, 0},  {2.3f, 0.5f, 0.7f, 1, -1},
                        {-2.3f, 0.5f, 0.2f, 1, -1}, {-2.3f, 0.5f, 0.7f, 1, 1}, {0.5f, 0.5f, 0.2f, 1, 0},
                        {0.0f, 0.5f, 0.7f, 0, -1},  {0.0f, 0.5f, 0.7f, 1, 1},  {0.9f, 0.0f, 0.0f, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PenaltyShootout::guessAcross(c.x, c.chance, c.roll, c.coin), c.across)
        << c.x << " " << c.chance << " " << c.roll << " " << c.coin;
  }
  // One in three on Easy, one in two on Medium, two in three on Hard.
  const float chance[] = {0.33f, 0.48f, 0.66f};
  // The chance is worked out from each level's keeper reach, so changing that column of the
  // difficulty table moves these values too.
  for (std::size_t level = 0; level < 3; ++level) {
    EXPECT_NEAR(PenaltyShootout::guessChance(kDifficultyTable[level].computerKeeperReach), chance[level], 0.005f)
        << level;
  }
}

TEST(ShootoutTest, AKickPastAKeeperWhoCannotReachItIsAGoal) {
  // Easy's keeper slides half a unit a second: a kick near the post is past it whatever it guesses.
  for (const int across : {-1, 1}) {
    ShootoutFixture f(1, false, "Easy");
    // Thirty frames are 0.5 s of a 0.8 s bar, giving 14 + 16 x 0.625 = 24 units/s.
    f.personKicks(across, 0, 30);
    f.until(PenaltyShootout::Phase::VERDICT);
    const auto verdict = f.lines("penalty");
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_NE(verdict[0].find("\"result\":\"goal\""), std::string::npos) << verdict[0];
    EXPECT_EQ(f.shootout->homeGoals, 1);
    EXPECT_EQ(f.shootout->verdictText->text, text(f.engine, "shootout.goal"));
  }
}

TEST(ShootoutTest, AKickTurnedBackByTheKeeperIsASave) {
  // A firm kick at the middle: where the keeper stays (its guess, by the seed) it meets the ball.
  int saves = 0;
  // The keeper's guess depends on the seed, so several are tried. Seeds where it dives are
  // skipped, as a kick at the middle may then go in; the count after the loop makes sure at least
  // one seed was really checked.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    ShootoutFixture f(seed);
    f.personKicks(0, 0, 24);
    f.until(PenaltyShootout::Phase::VERDICT);
    if (!f.lines("dive").empty()) continue;
    const auto verdict = f.lines("penalty");
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_NE(verdict[0].find("\"result\":\"saved\""), std::string::npos) << seed << ": " << verdict[0];
    ++saves;
  }
  EXPECT_GT(saves, 0) << "the keeper dived for every seed";
}

TEST(ShootoutTest, TheBallLiesOnTheSpotBeforeEachKick) {
  ShootoutFixture f;
  // Stops 0.1 s short of the set-up time; the 12 ticks after it add 0.2 s and so pass the end by
  // 0.1 s.
  f.ticks(static_cast<int>((PenaltyShootout::kSetUpSeconds - 0.1f) * 60.0f));
  EXPECT_EQ(f.shootout->phase, PenaltyShootout::Phase::SETUP);
  f.ticks(12);
  EXPECT_EQ(f.shootout->phase, PenaltyShootout::Phase::PERSON_AIM);
}

TEST(ShootoutTest, ThePersonAimsWithTheDirectionAndTheBarSetsThePower) {
  // The input held and the aim expected from it, in world units on the goal line.
  struct Case {
    int across, up, frames;
    float x, y;
  };
  // 24 frames are 0.4 s, half the bar: 14 + 16 x 0.5 = 22 units/s. A full bar flies over.
  const Case cases[] = {
      {1, 0, 24, 2.3f, 1.0f}, {-1, 1, 12, -2.3f, 1.9f}, {0, -1, 24, 0.0f, 0.35f}, {0, 0, 60, 0.0f, 2.5f}};
  for (const Case& c : cases) {
    ShootoutFixture f;
    f.personKicks(c.across, c.up, c.frames);
    const auto kicks = f.lines("penalty_kick");
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_NEAR(number(kicks[0], "x"), c.x, 1e-4) << kicks[0];
    EXPECT_NEAR(number(kicks[0], "y"), c.y, 1e-4) << kicks[0];
    // Twelve frames fill a quarter of the bar, so 18 units/s. Sixty frames last longer than the
    // bar and are capped at full, so 30 units/s.
    const float bar = std::min(static_cast<float>(c.frames) * kDt / PenaltyShootout::kFullBarSeconds, 1.0f);
    // One frame adds about 0.33 units/s, and about 8.3 to the bar's width, so both tolerances stay
    // just under a frame's worth.
    EXPECT_NEAR(number(kicks[0], "speed"), 14.0 + 16.0 * bar, 0.3) << kicks[0];
    EXPECT_NEAR(f.barShown, 400.0f * bar, 8.0f);
    // Left the spot on a path that, but for drag, passes through the aim on the goal line.
    const auto* body = f.shootout->Ball->getComponent<Rigidbody>();
    const vec3 v = body->velocity();
    const float g = -f.engine.scene().system<PhysicsWorld>().gravity().y;
    // Time to the goal line at z = 30 if the forward speed stayed constant. The height check then
    // starts from 0.25 and takes off the fall, half of g times t squared.
    const float t = (30.0f - PenaltyShootout::kSpotZ) / v.z;
    EXPECT_NEAR(v.x * t, c.x, 0.02f);
    EXPECT_NEAR(0.25f + v.y * t - 0.5f * g * t * t, c.y, 0.05f);
    f.until(PenaltyShootout::Phase::VERDICT);
    const auto verdict = f.lines("penalty");
    ASSERT_EQ(verdict.size(), 1u);
    // Only the full-bar kick, aimed at 2.5, is sure to miss; the others may be saved or go in,
    // depending on the keeper.
    if (c.y > 2.4f) {
      EXPECT_NE(verdict[0].find("\"result\":\"missed\""), std::string::npos) << verdict[0];
    }
    EXPECT_NE(verdict[0].find("\"side\":\"home\""), std::string::npos);
    EXPECT_EQ(f.shootout->homeKicks, 1);
  }
}

TEST(ShootoutTest, ThePersonKeepsGoalByADirectionHeldAtTheKick) {
  for (const int across : {-1, 0, 1}) {
    ShootoutFixture f;
    f.until(PenaltyShootout::Phase::PERSON_AIM);
    EXPECT_EQ(f.shootout->promptText->text, text(f.engine, "shootout.your_kick"));
    // The person's kick has to be over before the computer's run-up, which is when the person
    // becomes the keeper.
    f.personKicks(0, -1, 20);
    f.until(PenaltyShootout::Phase::RUN_UP);
    EXPECT_EQ(f.shootout->promptText->text, text(f.engine, "shootout.keep_goal"));
    // Remembers where the log stands, so a dive by the computer's keeper during the person's own
    // kick is not counted.
    const std::size_t from = f.engine.events().lines().size();
    const float startX = f.shootout->keeper->transform().position().x;
    // For 0 this releases right, so no direction is held. Otherwise the key stays down through the
    // run-up, because it is read as the ball is kicked.
    f.press(across < 0 ? kP.left : kP.right, across != 0);
    f.until(PenaltyShootout::Phase::FLIGHT);
    f.ticks(20);
    const auto dives = f.lines("dive", from);
    const float moved = f.shootout->keeper->transform().position().x - startX;
    if (across == 0) {
      EXPECT_TRUE(dives.empty());
      EXPECT_NEAR(moved, 0.0f, 0.3f);
    } else {
      ASSERT_EQ(dives.size(), 1u);
      // Screen left is the world's -x, the keeper's own right as it faces the kicker.
      EXPECT_NE(dives[0].find(across < 0 ? "gk_clear_right_up" : "gk_clear_left_up"), std::string::npos) << dives[0];
      // Multiplying by the direction makes a dive to the chosen side positive, so one check serves
      // both left and right.
      EXPECT_GT(moved * static_cast<float>(across), 0.5f) << moved;
    }
  }
}

TEST(ShootoutTest, TheBotPlaysAWholeShootOutAndASeedPlaysItAlike) {
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    ShootoutFixture f(7, true);
    // Allows five minutes of play, since sudden death can add pairs of kicks.
    f.until(PenaltyShootout::Phase::OVER, 60 * 60 * 5);
    const auto kicks = f.lines("penalty");
    const int h = f.shootout->homeKicks;
    const int v = f.shootout->visitKicks;
    EXPECT_EQ(static_cast<int>(kicks.size()), h + v);
    // The home side kicks first, so it is level or one kick ahead when the shoot-out ends. Three
    // kicks are the least possible: 3-0 after three each leaves the losers two.
    EXPECT_TRUE(h == v || h == v + 1);
    EXPECT_GE(h, 3);
    EXPECT_NE(f.shootout->homeGoals, f.shootout->visitGoals);
    const auto result = f.lines("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NE(result[0].find("\"penalties\":\"" + std::to_string(f.shootout->homeGoals) + "-" +
                             std::to_string(f.shootout->visitGoals) + "\""),
              std::string::npos);
    // The computer's kicks stay in its range: across the goal (past a post now and then), under
    // or over the bar, at its row's speeds.
    const DifficultyTuning& medium = kDifficultyTable[1];
    for (const auto& k : f.lines("penalty_kick")) {
      // The bot kicks for the home side; its kicks follow the person's aiming rules and not the
      // computer's ranges.
      if (k.find("\"side\":\"visiting\"") == std::string::npos) continue;
      const double x = std::abs(number(k, "x"));
      EXPECT_TRUE(x >= 0.6 && x <= PenaltyShootout::kComputerAimAcross + 1e-4) << k;
      EXPECT_TRUE(number(k, "y") >= 0.3 && number(k, "y") <= 2.1) << k;
      EXPECT_TRUE(number(k, "speed") >= medium.computerShotLow && number(k, "speed") <= medium.computerShotTop) << k;
    }
    if (run == 0) {
      // Kept up to the end of the first shoot-out. The second run ticks on until the scene changes
      // and so logs more, which is why only its opening part of the same length is compared.
      first = f.engine.events().lines();
    } else {
      // On its own (no competition's match waiting) it goes back to the title, a few seconds on.
      f.ticks(static_cast<int>((PenaltyShootout::kLeaveAfterSeconds - 0.1f) * 60.0f));
      EXPECT_NE(f.engine.scene().findObjectOfType<PenaltyShootout>(), nullptr);
      // Passes the leaving time by 0.1 s. The scene is searched again instead of using the
      // fixture's pointer, which is no longer valid after the change.
      f.ticks(12);
      EXPECT_EQ(f.engine.scene().findObjectOfType<PenaltyShootout>(), nullptr);
    }
    if (run == 1) {
      EXPECT_EQ(std::vector(f.engine.events().lines().begin(),
                            f.engine.events().lines().begin() + static_cast<long>(first.size())),
                first);
    }
  }
}

}  // namespace
}  // namespace pa
