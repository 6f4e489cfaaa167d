#include <gtest/gtest.h>

#include "goalkeepers/KeeperFixture.h"
#include "platform/audio/NullAudioBackend.h"

namespace pa::test {
namespace {

using K = GoalKeeper::State;

Collision touching(Ball& b) {
  Collision c;
  c.gameObject = &b.gameObject();
  c.relativeVelocity = vec3(0.0f, 0.0f, 10.0f);  // the ball came at the keeper along -z
  return c;
}

TEST_F(KeeperFixture, CatchBandsByTheBallsHeightAtTheirEdges) {
  struct Case {
    float height;
    K state;  // what a RESTING keeper does with the ball at this height
    const char* band;
  };
  const Case cases[] = {
      {0.10f, K::GET_BALL_DOWN, "down"}, {0.34f, K::GET_BALL_DOWN, "down"}, {0.345f, K::GET_BALL, "middle"},
      {1.29f, K::GET_BALL, "middle"},    {1.30f, K::GET_BALL_UP, "up"},     {1.80f, K::GET_BALL_UP, "up"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    keeper->state = K::RESTING;
    ball->owner = nullptr;
    body().setKinematic(false);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, c.height, 0.5f));
    engine.events().clear();
    keeper->onCollisionStay(touching(*ball));
    EXPECT_EQ(keeper->state, c.state);
    EXPECT_EQ(ball->owner, &keeper->gameObject());
    EXPECT_EQ(core->lastTouched, &keeper->gameObject());
    run(1);
    const auto catches = events("catch");
    ASSERT_EQ(catches.size(), 1u);
    EXPECT_NE(catches[0].find(std::string("\"band\":\"") + c.band + "\""), std::string::npos) << catches[0];
  }
}

TEST_F(KeeperFixture, NoCatchWhileThrowingRaisingOrOutsideOpenPlay) {
  struct Case {
    K state;
    CoreGame::InGameState match;
  };
  const Case cases[] = {
      {K::PASS_HAND, CoreGame::InGameState::PLAYING},
      {K::UP_WITH_BALL, CoreGame::InGameState::PLAYING},
      {K::RESTING, CoreGame::InGameState::GOAL},
      {K::STOLE_BALL, CoreGame::InGameState::KICK_OFF},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(GoalKeeper::stateName(c.state));
    keeper->state = c.state;
    core->state = c.match;
    ball->owner = nullptr;
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.5f));
    keeper->onCollisionStay(touching(*ball));
    EXPECT_EQ(keeper->state, c.state);
    EXPECT_EQ(ball->owner, nullptr);
  }
}

TEST_F(KeeperFixture, ARolledBallIsGatheredLowAndASaveOnlyWhenItWasGoingIn) {
  struct Case {
    vec3 from;
    bool save;
  };
  const Case cases[] = {
      {{0.0f, 0.25f, -22.0f}, true},    // straight at the goal through the keeper
      {{-5.0f, 0.25f, -27.3f}, false},  // across the face of the goal, well wide of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    build();
    ball->transform().setPosition(c.from);
    const vec3 toKeeper = KeeperFixture::kSpot + vec3(0.0f, 0.25f, 0.0f) - c.from;
    body().setVelocity(safeNormalize(toKeeper) * 4.0f);
    ASSERT_GT(runUntil([&] { return keeper->state == K::GET_BALL_DOWN; }, 240), 0);
    run(1);
    EXPECT_EQ(events("catch").size(), 1u);
    EXPECT_EQ(events("save").size(), c.save ? 1u : 0u);
    // Gathered, raised and thrown: the keeper ends up walking back without the ball.
    ASSERT_GT(runUntil([&] { return keeper->state == K::GO_ORIGIN_GOALKEEPER; }, 600), 0);
    EXPECT_EQ(ball->owner, nullptr);
    EXPECT_FALSE(body().isKinematic());
  }
}

// A touch that lasts a single physics step is reported only as its begin: it decides as a
// touch that lasts does, a catch by height for a keeper on its feet, the hold of a dive.
TEST_F(KeeperFixture, ATouchOfASingleStepCatchesOrHoldsAsOneThatLasts) {
  struct Case {
    K before;
    float height;
    K after;
    bool held;  // despeje
  };
  const Case cases[] = {
      {K::RESTING, 0.2f, K::GET_BALL_DOWN, false},
      {K::STOLE_BALL, 1.0f, K::GET_BALL, false},
      {K::GO_ORIGIN_GOALKEEPER, 1.5f, K::GET_BALL_UP, false},
      {K::JUMP_LEFT, 1.0f, K::JUMP_LEFT, true},
      {K::JUMP_RIGHT_RASO, 0.3f, K::JUMP_RIGHT_RASO, true},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(GoalKeeper::stateName(c.before));
    keeper->state = c.before;
    keeper->despeje = false;
    ball->owner = nullptr;
    body().setKinematic(false);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, c.height, 0.5f));
    keeper->onCollisionEnter(touching(*ball));
    EXPECT_EQ(keeper->state, c.after);
    EXPECT_EQ(keeper->despeje, c.held);
    EXPECT_EQ(ball->owner, c.held ? nullptr : &keeper->gameObject());
  }
}

// Fast shots straight at a keeper standing in their way: however briefly the ball touches it,
// it is caught by the height it arrives at, or held by a dive, and never goes in.
TEST_F(KeeperFixture, AFastShotStraightAtTheKeeperIsCaughtOrHeldNotBouncedIn) {
  for (const float speed : {15.0f, 20.0f, 25.0f}) {
    for (const float height : {0.25f, 0.9f}) {
      SCOPED_TRACE(testing::Message() << speed << " units/s at " << height);
      build();
      const vec3 from = KeeperFixture::kSpot + vec3(0.0f, height, 6.0f);
      ball->transform().setPosition(from);
      // Lifted just enough to meet the keeper at the height it left from.
      const float flight = 6.0f / speed;
      body().setVelocity({0.0f, 0.5f * 9.81f * flight, -speed});
      ASSERT_GT(
          runUntil([&] { return !events("catch").empty() || !events("save").empty() || !events("goal").empty(); }, 120),
          0)
          << GoalKeeper::stateName(keeper->state);
      run(60);
      EXPECT_TRUE(events("goal").empty());
      EXPECT_FALSE(events("catch").empty() && events("save").empty());
    }
  }
}

TEST_F(KeeperFixture, ComesOutForALooseBallOrAnAttackerNeverForATeamMate) {
  struct Case {
    const char* ownerTag;  // nullptr: loose
    K expected;
  };
  const Case cases[] = {{nullptr, K::STOLE_BALL}, {"OponentTeam", K::STOLE_BALL}, {"PlayerTeam1", K::RESTING}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownerTag ? c.ownerTag : "loose");
    build();
    GameObject& carrier = engine.scene().createObject("carrier");
    if (c.ownerTag) {
      carrier.setTag(c.ownerTag);
      ball->owner = &carrier;
    }
    body().setKinematic(true);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(2.0f, 0.25f, 4.0f));  // 4.5 units away
    run(1);
    EXPECT_EQ(keeper->state, c.expected);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(2.0f, 0.25f, 5.0f));  // 5.4 units: too far
    keeper->state = K::RESTING;
    run(1);
    EXPECT_EQ(keeper->state, K::RESTING);
  }
}

TEST_F(KeeperFixture, ComesOutFasterWithTheDifficulty) {
  using L = CoreGame::LevelOfDifficulty;
  struct Case {
    L level;
    bool computer;  // the computer's keeper; otherwise a person's, which stays nearer home on Easy
    float factor;
  };
  const Case cases[] = {{L::EASY, true, 1.0f},  {L::MEDIUM, true, 3.0f},  {L::HARD, true, 4.0f},
                        {L::EASY, false, 2.0f}, {L::MEDIUM, false, 3.0f}, {L::HARD, false, 3.0f}};
  float perUnit = -1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.level) << (c.computer ? " computer" : " person"));
    build();
    if (c.computer) keeper->gameObject().setTag("GoalKeeper_Opponent");
    core->difficulty = c.level;
    body().setKinematic(true);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 0.25f, 20.0f));  // dead ahead
    keeper->state = K::STOLE_BALL;
    run(30);
    const float advanced = keeper->transform().position().z - KeeperFixture::kSpot.z;
    ASSERT_GT(advanced, 0.1f);
    if (perUnit < 0.0f) perUnit = advanced / c.factor;
    EXPECT_NEAR(advanced / c.factor, perUnit, 1e-3f);
  }
}

TEST_F(KeeperFixture, ChasingTheOtherKeepersBallAimsAtTheBallItself) {
  build({}, true);
  // The other keeper holds the ball straight ahead of this one, facing across the pitch with
  // some run left: a keeper has no dribbler's lead to cut off.
  ball->owner = &other->gameObject();
  other->state = K::SAQUE_PUERTA;
  other->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  body().setKinematic(true);
  ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 0.25f, 3.0f));
  keeper->state = K::STOLE_BALL;
  for (int i = 0; i < 10; ++i) {
    other->currentAcceleration = 1.0f;
    run(1);
  }
  // The turn wobbles by a fraction of a degree about a target at another height.
  EXPECT_NEAR(keeper->transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(keeper->transform().forward().x, 0.0f, 0.02f);
}

TEST_F(KeeperFixture, AKeeperThatSprintsIntoAFieldPlayerIsPushedClearAndStops) {
  build({{0.0f, 0.0f, -28.1f}});  // 0.7 in front: the capsules overlap by 0.1
  keeper->currentAcceleration = 0.8f;
  Collision c;
  c.gameObject = &mates[0]->gameObject();
  ContactPoint p;
  p.point = KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.35f);
  p.normal = {0.0f, 0.0f, -1.0f};  // from the player toward the keeper
  c.contacts.push_back(p);
  keeper->onCollisionEnter(c);
  EXPECT_EQ(keeper->currentAcceleration, 0.0f);
  // Pushed back by radius - r + 0.05 = 0.4 - 0.35 + 0.05.
  EXPECT_NEAR(keeper->transform().position().z, KeeperFixture::kSpot.z - 0.1f, 1e-4f);
  // Standing, it is run into, not pushed.
  const vec3 standing = keeper->transform().position();
  c.contacts[0].point = standing + vec3(0.0f, 1.0f, 0.35f);
  keeper->onCollisionEnter(c);
  EXPECT_EQ(keeper->transform().position(), standing);
}

// A diving keeper's touch is a save only for a ball whose straight path meets the mouth of the
// goal between the posts (the goal volume here is 7 wide, its face toward the pitch at z = -30.2).
TEST_F(KeeperFixture, ADiveSavesOnlyABallWhosePathMeetsTheMouthBetweenThePosts) {
  struct Case {
    float crossesAt;   // x where the path meets the mouth (the ball starts at x = 1)
    float towardGoal;  // the ball's speed toward the goal line
    bool save;
  };
  const Case cases[] = {
      {3.3f, 10.0f, true},   {3.7f, 10.0f, false},  {-3.3f, 10.0f, true},
      {-3.7f, 10.0f, false}, {0.0f, -10.0f, false},  // going away from the goal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.crossesAt << " at " << c.towardGoal);
    build();
    keeper->state = K::JUMP_LEFT;
    const vec3 at = KeeperFixture::kSpot + vec3(1.0f, 0.5f, 0.5f);
    ball->transform().setPosition(at);
    const float dz = -30.2f - at.z;  // negative: the goal line lies behind the keeper
    const vec3 velocity = vec3((c.crossesAt - 1.0f) / -dz, 0.0f, -1.0f) * c.towardGoal;
    Collision touch;
    touch.gameObject = &ball->gameObject();
    touch.relativeVelocity = -velocity;  // the keeper's view: the ball comes at it
    touch.relativeSpeed = glm::length(velocity);
    engine.events().clear();
    keeper->onCollisionEnter(touch);
    const auto saves = events("save");
    EXPECT_EQ(saves.size(), c.save ? 1u : 0u);
    if (c.save && !saves.empty()) {
      EXPECT_NE(saves[0].find(R"("how":"dive")"), std::string::npos) << saves[0];
    }
  }
}

// Every touch of a loose ball is heard once: a hard one as it lands, a soft one only as a catch
// (a diving keeper's soft touch is silent); a ball the keeper carries or throws makes no sound.
TEST_F(KeeperFixture, ATouchOfAFreeBallIsHeardOnceAndACarriedOneNever) {
  struct Case {
    K state;
    float speed;
    bool heldBall;  // the ball's body kinematic, as in the hands
    std::size_t sounds;
  };
  const Case cases[] = {
      {K::RESTING, 6.0f, false, 1},      {K::RESTING, 1.0f, false, 1},   {K::STOLE_BALL, 6.0f, false, 1},
      {K::JUMP_LEFT, 6.0f, false, 1},    {K::JUMP_LEFT, 1.0f, false, 0}, {K::JUMP_LEFT, 6.0f, true, 0},
      {K::UP_WITH_BALL, 6.0f, false, 0}, {K::PASS_HAND, 6.0f, false, 0},
  };
  auto& audio = static_cast<NullAudioBackend&>(audioBackend(engine));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << GoalKeeper::stateName(c.state) << " " << c.speed << (c.heldBall ? " held" : ""));
    build();
    keeper->state = c.state;
    body().setKinematic(c.heldBall);
    ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.5f));
    Collision touch = touching(*ball);
    touch.relativeSpeed = c.speed;
    audio.clear();
    keeper->onCollisionEnter(touch);
    EXPECT_EQ(audio.plays().size(), c.sounds);
  }
}

// Every dive lays the keeper's capsule along its sideways axis; a low dive lays it on the
// ground, a high one where the keeper stood.
TEST_F(KeeperFixture, EachDiveLiesSidewaysLowOnTheGroundHighWhereItStood) {
  struct Case {
    K dive;
    const char* clip;
    bool low;
  };
  const Case cases[] = {{K::JUMP_LEFT, "gk_clear_left_up", false},
                        {K::JUMP_RIGHT, "gk_clear_right_up", false},
                        {K::JUMP_LEFT_RASO, "gk_clear_left_down", true},
                        {K::JUMP_RIGHT_RASO, "gk_clear_right_down", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    build();
    keeperAnim().play(c.clip);
    keeper->state = c.dive;
    run(1);
    const auto* capsule = keeper->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_EQ(capsule->center(), c.low ? vec3(0.0f) : vec3(0.0f, GoalKeeper::kUprightCentreY, 0.0f));
  }
}

// A catch the same frame undoes (the controller calls the keeper back to its goal) is never
// told: no catch and no save in the log.
TEST_F(KeeperFixture, ACatchUndoneInItsFrameIsNeverTold) {
  build();
  ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 1.0f, 0.5f));
  keeper->onCollisionStay(touching(*ball));
  ASSERT_EQ(keeper->state, K::GET_BALL);
  keeper->state = K::GO_ORIGIN_GOALKEEPER;
  body().setKinematic(true);
  ball->transform().setPosition(KeeperFixture::kSpot + vec3(0.0f, 0.25f, 10.0f));  // out of its reach
  run(1);
  EXPECT_TRUE(events("catch").empty());
  EXPECT_TRUE(events("save").empty());
}

// Sent back from either side of its goal, a keeper turns toward its spot the shorter way,
// walks there upright (its capsule on its feet) and rests: mirrored starts take the same time.
TEST_F(KeeperFixture, SentBackFromEitherSideItWalksUprightToItsSpotAndRests) {
  int frames[2] = {0, 0};
  for (int mirror = 0; mirror < 2; ++mirror) {
    SCOPED_TRACE(mirror ? "from its right" : "from its left");
    const float x = mirror ? 4.0f : -4.0f;
    build();
    keeper->transform().setPosition(KeeperFixture::kSpot + vec3(x, 0.0f, 5.0f));
    keeper->transform().setEulerAngles({0.0f, mirror ? 60.0f : -60.0f, 0.0f});  // turned away from the spot
    keeper->state = K::GO_ORIGIN_GOALKEEPER;
    keeper->currentAcceleration = 1.0f;
    float nearest = 1e9f;
    frames[mirror] = runUntil(
        [&] {
          const vec3 c = keeper->getComponent<CapsuleCollider>()->center();
          EXPECT_NEAR(c.x, 0.0f, 1e-6f);
          EXPECT_NEAR(c.z, 0.0f, 1e-6f);
          nearest = std::min(nearest, glm::length(keeper->transform().position() - KeeperFixture::kSpot));
          return keeper->state == K::RESTING;
        },
        600);
    ASSERT_GT(frames[mirror], 0) << "nearest " << nearest;
    EXPECT_LT(glm::length(keeper->transform().position() - KeeperFixture::kSpot), GoalKeeper::kBackAtSpot + 0.2f);
  }
  EXPECT_NEAR(frames[0], frames[1], 1);
  // Going out for the ball, too, it stands on its feet.
  keeper->state = K::STOLE_BALL;
  run(1);
  EXPECT_EQ(keeper->getComponent<CapsuleCollider>()->center(), vec3(0.0f, GoalKeeper::kUprightCentreY, 0.0f));
}

// A keeper built without a rig (no hand bone) still holds the ball where a player sees it in
// its hands: at chest height, in front by the hold's offset.
TEST(KeeperWithoutARigTest, HoldsTheBallAtChestHeight) {
  EngineTicks t;
  GoalKeeper* keeper = nullptr;
  Ball* ball = nullptr;
  t.engine.loadSceneNow([&](Scene& s) {
    GameObject& b = s.createObject("Ball");
    b.addComponent<SphereCollider>(0.25f);
    b.addComponent<Rigidbody>();
    ball = &b.addComponent<Ball>();
    GameObject& k = s.createObject("Keeper");
    k.transform().setPosition({3.0f, 0.0f, -28.0f});
    keeper = &k.addComponent<GoalKeeper>();
    keeper->Ball = ball;
  });
  t.run(1);
  ASSERT_EQ(keeper->hand_bone, nullptr);
  ball->owner = &keeper->gameObject();
  keeper->state = GoalKeeper::State::UP_WITH_BALL;
  keeper->timeToSacar = 10.0f;
  ball->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 12.0f});
  t.run(1);
  // Held, it keeps no speed of its own for the throw to inherit.
  EXPECT_EQ(ball->getComponent<Rigidbody>()->velocity(), vec3(0.0f));
  const Transform& k = keeper->transform();
  const vec3 off = ball->transform().position() - k.position();
  EXPECT_NEAR(off.y, GoalKeeper::kChestHeight, 1e-4f);
  // In front of it, not inside it, and not off to a side.
  EXPECT_GT(glm::dot(off, k.forward()), 0.1f);
  EXPECT_LT(glm::dot(off, k.forward()), 1.0f);
  EXPECT_NEAR(glm::dot(off, k.right()), 0.0f, 1e-4f);
}

// The head turns toward a point just above the ball in front of it, in a match that is drawn;
// with no picture drawn (headless) it stays as it stands.
TEST_F(KeeperFixture, TheHeadFacesTheBallInFrontInADrawnMatch) {
  struct Case {
    const char* where;
    vec3 ball;  // from the keeper's spot
    bool drawn;
    bool turns;
  };
  const Case cases[] = {
      {"ahead to the left", {-3.0f, 0.25f, 6.0f}, true, true},
      {"ahead to the right, high", {4.0f, 2.0f, 3.0f}, true, true},
      {"behind it", {2.0f, 0.25f, -1.0f}, true, false},
      {"ahead, headless", {-3.0f, 0.25f, 6.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine.setPicturesDrawn(c.drawn);
    build();
    ASSERT_NE(keeper->headTransform, nullptr);
    keeper->state = K::SAQUE_PUERTA;  // stands still, facing +z as it started
    body().setKinematic(true);
    ball->transform().setPosition(KeeperFixture::kSpot + c.ball);
    Transform& head = keeper->headTransform->transform();
    const quat before = head.rotation();
    run(1);
    const vec3 aim = glm::normalize(ball->transform().position() + vec3(0.0f, 1.0f, 0.0f) - head.position());
    // The head's rest pose, turned to look along the aim.
    const quat expected = lookRotation(aim) * keeper->initialRotation;
    const quat now = head.rotation();
    if (c.turns) {
      EXPECT_GT(std::abs(glm::dot(now, expected)), 0.9999f) << glm::angle(now * glm::inverse(expected));
    } else {
      EXPECT_GT(std::abs(glm::dot(now, before)), 0.9999f);
    }
  }
  engine.setPicturesDrawn(true);
}

}  // namespace
}  // namespace pa::test
