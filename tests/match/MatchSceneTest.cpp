#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "goalkeepers/GoalKeeper.h"
#include "match/Ball.h"
#include "match/MatchFixture.h"
#include "platform/ads/AdsService.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "scenes/PitchGeometry.h"

namespace pa::test {
namespace {

using S = CoreGame::InGameState;

// The match scene as built for play: shots and strays meet the real goals and volumes.
struct MatchSceneFixture : MatchFixture {
  Rigidbody* ballBody = nullptr;
  void SetUp() override {
    MatchFixture::SetUp();
    loadMatch();
    run(2);
    ballBody = core->Ball->getComponent<Rigidbody>();
    engine.events().clear();
  }
  void fire(const vec3& from, const vec3& velocity) {
    core->Ball->owner = nullptr;
    ballBody->setKinematic(false);
    core->Ball->transform().setPosition(from);
    ballBody->setVelocity(velocity);
  }
};

TEST_F(MatchSceneFixture, ShotsIntoEitherGoalCountForTheSideAttackingIt) {
  struct Case {
    vec3 from, velocity;
    int home, visiting;
    const char* event;
  };
  const Case cases[] = {
      // Just inside a post, out of the keeper's reach.
      {{pitch::kGoalHalfWidth - 0.5f, 1.0f, 18.0f}, {0.0f, 0.0f, 26.0f}, 1, 0, R"("side":"home","score":"1-0")"},
      {{0.5f - pitch::kGoalHalfWidth, 1.0f, -18.0f}, {0.0f, 0.0f, -26.0f}, 1, 1, R"("side":"visiting","score":"1-1")"},
  };
  for (const Case& c : cases) {
    fire(c.from, c.velocity);
    const int frames = runUntil([&] { return core->state == S::PRE_GOAL || core->state == S::GOAL; }, 120);
    ASSERT_GT(frames, 0) << "no goal from " << c.from.z;
    EXPECT_EQ(core->score_local, c.home);
    EXPECT_EQ(core->score_visiting, c.visiting);
    bool logged = false;
    for (const auto& l : events("goal")) logged = logged || l.find(c.event) != std::string::npos;
    EXPECT_TRUE(logged) << c.event;
    // The celebration and the pause play out before the next shot.
    runUntil([&] { return core->state == S::PLAYING; }, 400);
  }
}

TEST_F(MatchSceneFixture, AGoalIsCalledOverTheNetAndTheCrowdAndItsBannerComesDown) {
  auto& sounds = dynamic_cast<NullAudioBackend&>(audioBackend(engine));
  GameObject* banner = nullptr;  // hidden, so out of reach of a search by name
  for (const auto& o : engine.scene().objects()) {
    if (o->name() == "Home Goal Banner") banner = o.get();
  }
  ASSERT_NE(banner, nullptr);
  for (const char* expectedCall : {"goal_call1", "goal_call2"}) {
    SCOPED_TRACE(expectedCall);
    sounds.clear();
    // Only the call is looked at: nobody may stand in the shot's way, whatever play did.
    for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
      for (Player* p : team(tag)) {
        p->setEnabled(false);
        p->transform().setPosition({-12.0f, 0.0f, p->transform().position().z});
      }
    }
    for (auto* k : engine.scene().findObjectsOfType<GoalKeeper>()) {
      k->setEnabled(false);
      k->transform().setPosition(k->initial_Position + vec3(-2.5f, 0.0f, 0.0f));
    }
    fire({2.0f, 1.0f, 18.0f}, {0.0f, 0.0f, 26.0f});
    ASSERT_GT(runUntil([&] { return banner->activeSelf(); }, 120), 0);
    run(1);
    struct Heard {
      const char* clip;
      float volume;
    };
    for (const Heard h : {Heard{"goal_net", 0.6f}, Heard{"crowd_roar", 0.42f}, Heard{expectedCall, 0.7f}}) {
      ASSERT_EQ(sounds.count(h.clip), 1) << h.clip;
      for (const auto& p : sounds.plays()) {
        if (p.clip == h.clip) {
          EXPECT_NEAR(p.volume, h.volume, 1e-5f) << h.clip;
        }
      }
    }
    const int down = runUntil([&] { return !banner->activeSelf(); }, 400);
    EXPECT_NEAR(down, 179, 2);  // 3 s after it went up
    runUntil([&] { return core->state == S::PLAYING; }, 400);
    run(400);  // the call's leftover routines run out before the next goal
  }
}

TEST_F(MatchSceneFixture, APostSendsAFastBallBackAndTheBoardsKeepItIn) {
  // At the right-hand post of the visiting goal.
  fire({pitch::kGoalHalfWidth, 1.0f, 24.0f}, {0.0f, 0.0f, 35.0f});
  run(30);
  EXPECT_EQ(core->score_local, 0);
  EXPECT_LT(core->Ball->transform().position().z, 30.0f);
  // Along the pitch into the side boards: it stays on the pitch.
  fire({10.0f, 0.5f, 0.0f}, {35.0f, 0.0f, 0.0f});
  run(60);
  EXPECT_LT(core->Ball->transform().position().x, 19.5f);
}

// A keeper turned toward its own goal swings its dive trigger behind the goal line, into the
// ball-return ring: the ball, resting in play far away, stays where it is.
TEST_F(MatchSceneFixture, AKeepersDiveTriggerSwungIntoTheReturnRingLeavesTheBallAlone) {
  for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
    for (Player* p : team(tag)) p->gameObject().setActive(false);
  }
  for (const char* tag : {"GoalKeeper", "GoalKeeper_Opponent"}) {
    GameObject* keeper = engine.scene().findWithTag(tag);
    ASSERT_NE(keeper, nullptr);
    keeper->getComponent<GoalKeeper>()->setEnabled(false);
    const float side = std::string(tag) == "GoalKeeper" ? -1.0f : 1.0f;
    keeper->transform().setPosition({0.0f, keeper->transform().position().y, side * (pitch::kHalfLength - 1.0f)});
    keeper->transform().setEulerAngles({0.0f, side > 0.0f ? 0.0f : 180.0f, 0.0f});  // facing its own net
  }
  const vec3 spot{5.0f, 0.25f, 5.0f};
  fire(spot, vec3(0.0f));
  run(10);
  const vec3 p = core->Ball->transform().position();
  EXPECT_NEAR(p.x, spot.x, 0.1f);
  EXPECT_NEAR(p.z, spot.z, 0.1f);
}

// The boards, with nobody else on the pitch: balls driven at them and balls pressed into them
// by a carrier end on the pitch, bounced back or returned from behind the boards, and never lie
// behind them.
struct BoardsFixture : MatchSceneFixture {
  void SetUp() override {
    MatchSceneFixture::SetUp();
    for (const char* tag : {"PlayerTeam1", "OponentTeam"}) {
      for (Player* p : team(tag)) p->gameObject().setActive(false);
    }
    for (auto* k : engine.scene().findObjectsOfType<GoalKeeper>()) k->gameObject().setActive(false);
  }
  // Runs `frames` and counts those with the ball at rest or rolling behind the boards.
  int framesBehind(int frames) {
    int behind = 0;
    for (int f = 0; f < frames; ++f) {
      run(1);
      const vec3 p = core->Ball->transform().position();
      if ((std::fabs(p.x) > pitch::kBoardsBackX || std::fabs(p.z) > pitch::kBoardsBackZ) && p.y < 1.0f) ++behind;
    }
    return behind;
  }
  void expectInPlay() {
    const vec3 p = core->Ball->transform().position();
    EXPECT_LT(std::fabs(p.x), pitch::kBoardsFaceX) << p.x << " " << p.y << " " << p.z;
    EXPECT_LT(std::fabs(p.z), pitch::kBoardsFaceZ) << p.x << " " << p.y << " " << p.z;
  }
};

TEST_F(BoardsFixture, NoBallDrivenAtTheBoardsLiesBehindThem) {
  struct Case {
    const char* where;
    vec3 from, velocity;
  };
  const Case cases[] = {
      {"side board, fast along the ground", {10.0f, 0.25f, 0.0f}, {30.0f, 0.0f, 0.0f}},
      {"side board, slow roll", {-17.0f, 0.25f, 5.0f}, {-4.0f, 0.0f, 0.0f}},
      {"side board, glancing", {12.0f, 0.25f, -20.0f}, {25.0f, 0.0f, 8.0f}},
      {"side board, bouncing into it", {12.0f, 1.5f, -10.0f}, {26.0f, 3.0f, 0.0f}},
      {"side board, lobbed over to land close behind", {18.9f, 0.3f, 2.0f}, {1.0f, 7.0f, 0.0f}},
      {"end board beside the goal, fast", {6.0f, 0.25f, 25.0f}, {0.0f, 0.0f, 28.0f}},
      {"end board beside the goal, slow", {-5.0f, 0.25f, -30.0f}, {0.0f, 0.0f, -3.0f}},
      {"behind the goal, past the side net", {5.0f, 0.25f, 28.0f}, {-8.0f, 0.0f, 20.0f}},
      {"end board, lobbed over to land close behind", {8.0f, 0.3f, 31.9f}, {0.0f, 7.0f, 1.0f}},
      {"corner, fast", {14.0f, 0.25f, 27.0f}, {20.0f, 0.0f, 20.0f}},
      {"corner, slow", {18.0f, 0.25f, 31.0f}, {3.0f, 0.0f, 3.0f}},
      {"corner, bouncing", {12.0f, 2.0f, 25.0f}, {18.0f, 4.0f, 18.0f}},
      {"home corner, fast", {-14.0f, 0.25f, -27.0f}, {-21.0f, 0.0f, -21.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fire(c.from, c.velocity);
    ballBody->setAngularVelocity(vec3(0.0f));
    EXPECT_LT(framesBehind(360), 3);  // returned the moment it gets there
    expectInPlay();
  }
}

// Wherever a ball comes to be beyond the boards (behind their solids on the ground, above them,
// high over an end, under the ground past the stadium's edge) it is sent back into play at once.
TEST_F(BoardsFixture, ABallAnywhereBeyondTheBoardsIsSentBackAtOnce) {
  using namespace pitch;
  struct Case {
    const char* where;
    vec3 at;
  };
  const Case cases[] = {
      {"behind a side board's solid, on the ground", {kBoardsSolidX + 0.5f, 0.25f, 5.0f}},
      {"behind an end board's solid, on the ground", {6.0f, 0.25f, kBoardsSolidZ + 0.5f}},
      {"behind a corner, on the ground", {-kBoardsSolidX - 0.5f, 0.25f, -kBoardsSolidZ - 0.5f}},
      {"just over a side board, behind it as drawn", {kBoardsBackX + 0.4f, kBoardHeight + 0.5f, -8.0f}},
      {"high over the home end board", {0.0f, 20.0f, -kBoardsBackZ - 1.0f}},
      {"under the ground past the stadium's edge", {80.0f, -6.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fire(c.at, vec3(0.0f));
    run(3);
    expectInPlay();
  }
}

// A carrier that runs the ball into the boards presses it in up to about 0.4 (it holds the ball
// 0.8 in front of its centre): the boards push such a ball back onto the pitch, next to where it
// went in, never out behind them.
TEST_F(BoardsFixture, ABallPressedIntoTheBoardsComesBackOutOnThePitchSide) {
  using namespace pitch;
  struct Case {
    const char* where;
    vec3 at;
  };
  const Case cases[] = {
      {"far side board, a little in", {kBoardsFaceX + 0.1f, 0.25f, 5.0f}},
      {"far side board, past the middle of the board as drawn", {kBoardsFaceX + 0.2f, 0.25f, -12.0f}},
      {"near side board, as deep as a carrier presses", {-kBoardsFaceX - 0.4f, 0.25f, 10.0f}},
      {"end board beside the goal", {6.0f, 0.25f, kBoardsFaceZ + 0.3f}},
      {"home end board", {-8.0f, 0.25f, -kBoardsFaceZ - 0.4f}},
      {"corner", {kBoardsFaceX + 0.3f, 0.25f, kBoardsFaceZ + 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fire(c.at, vec3(0.0f));
    EXPECT_EQ(framesBehind(120), 0);
    expectInPlay();
    EXPECT_LT(glm::length(core->Ball->transform().position() - c.at), 5.0f);  // not sent back to the centre
  }
}

TEST_F(MatchSceneFixture, AStrayBallComesBackAndAStrayPlayerRestartsPlay) {
  fire({0.0f, 6.0f, 0.0f}, {30.0f, 8.0f, 0.0f});  // over the boards
  const int back =
      runUntil([&] { return glm::length(core->Ball->transform().position() - vec3(0, 0, -10)) < 1.0f; }, 240);
  EXPECT_GT(back, 0);
  GameObject* player = core->players.front();
  player->transform().setPosition({pitch::kHalfWidth + 3.5f, 0.0f, 0.0f});
  run(4);
  bool restarted = false;
  for (const auto& l : events("state")) restarted = restarted || l.find("PREPARE_TO_KICK_OFF") != std::string::npos;
  EXPECT_TRUE(restarted);
  EXPECT_EQ(core->state, S::PLAYING);
  // Back on its own formation spot, as every field player is (they have run a few frames since).
  EXPECT_LT(glm::length(player->transform().position() - vec3(-7.0f, 0.0f, -20.0f)), 0.2f);
  for (GameObject* p : core->players) {
    EXPECT_LT(glm::length(p->transform().position() - p->getComponent<Player>()->originalPosition), 0.2f) << p->name();
    EXPECT_GT(glm::length(p->getComponent<Player>()->originalPosition), 3.0f) << p->name();
  }
}

TEST_F(MatchSceneFixture, TheMatchOpensWithTheKickOffSoEveryFieldPlayerIsInPlay) {
  loadMatch();
  run(1);
  EXPECT_EQ(core->state, S::PLAYING);
  for (const char* side : {"PlayerTeam1", "OponentTeam"}) {
    for (Player* p : team(side)) EXPECT_EQ(p->state, Player::State::MOVE_AUTOMATIC) << p->gameObject().name();
  }
  EXPECT_EQ(core->Ball->owner, nullptr);  // no keeper's throw: the ball waits on the centre spot
}

TEST_F(MatchSceneFixture, AdvertisingEventsAfterTheMatchIsLeftOnlyReachTheLog) {
  engine.loadSceneNow(0);
  adsService(engine).onInterstitialEvent("closed");
  EXPECT_TRUE(engine.log().contains("Interstitial: closed"));
}

TEST_F(MatchSceneFixture, TheHomeButtonLeavesForTheTitle) {
  GameObject* home = nullptr;
  for (const auto& o : engine.scene().objects()) {
    if (o->name() == "Home") home = o.get();
  }
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->getComponent<Button>(), nullptr);
  home->getComponent<Button>()->onPress();
  run(1);
  EXPECT_EQ(engine.scenes().currentIndex(), 0);
}

}  // namespace
}  // namespace pa::test
