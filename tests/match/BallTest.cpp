#include <gtest/gtest.h>

#include <cmath>

#include "match/BallFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;

TEST_F(BallFixture, SelectionPicksTheNearestHomePlayerEveryHalfSecondAndTiesGoFirst) {
  build({{3, 0, 0}, {-3, 0, 0}, {0, 0, 9}}, {});
  run(29);  // just under 0.5 s: the timer has not yet passed 0.5
  EXPECT_EQ(ball->inputPlayer, nullptr);
  run(2);
  ASSERT_EQ(ball->inputPlayer, &home[0]->gameObject());  // tie with home[1]: the earlier one
  EXPECT_EQ(home[0]->state, PS::CONTROLLING);

  // The third player comes nearest; the choice waits for the next reselection.
  home[2]->transform().setPosition({0, 0, 1});
  run(27);
  EXPECT_EQ(ball->inputPlayer, &home[0]->gameObject());
  run(4);
  EXPECT_EQ(ball->inputPlayer, &home[2]->gameObject());
  // A pass may hand the steering to someone else; the candidate stays until the next reselection.
  ball->inputPlayer = &home[1]->gameObject();
  run(1);
  EXPECT_EQ(ball->lastCandidatePlayer, &home[2]->gameObject());
}

TEST_F(BallFixture, SelectionLeavesBusyPlayersAloneUntilTheyAreDone) {
  build({{1, 0, 0}}, {});
  freezePlayers();
  run(31);
  for (PS busy : {PS::PASSING, PS::SHOOTING, PS::PICK_BALL, PS::CHANGE_DIRECTION, PS::TACKLE, PS::WAITING_FOR_PASS}) {
    home[0]->state = busy;
    run(1);
    EXPECT_EQ(home[0]->state, busy);
  }
  home[0]->state = PS::MOVE_AUTOMATIC;
  run(1);
  EXPECT_EQ(home[0]->state, PS::CONTROLLING);
  // Unselectable players are skipped: with nobody eligible nobody is steered.
  home[0]->temporallyUnselectable = true;
  run(31);
  EXPECT_EQ(ball->inputPlayer, nullptr);
}

TEST_F(BallFixture, TwoPlayerModeSidesTakeTurnsEachReselectingAboutEveryHalfSecond) {
  build({{2, 0, 0}, {0, 0, -1}}, {{0, 0, 2}, {-3, 0, 0}}, true);
  // A reselection is seen by clearing the steered players after every frame: only a
  // reselection sets them again.
  std::vector<int> frames[2];
  GameObject* first[2] = {nullptr, nullptr};
  for (int f = 1; f <= 240; ++f) {
    run(1);
    GameObject** steered[2] = {&ball->inputPlayer, &ball->inputPlayer2};
    for (int side = 0; side < 2; ++side) {
      if (!*steered[side]) continue;
      if (frames[side].empty()) first[side] = *steered[side];
      frames[side].push_back(f);
      *steered[side] = nullptr;
    }
  }
  EXPECT_EQ(first[0], &home[1]->gameObject());
  EXPECT_EQ(first[1], &away[0]->gameObject());
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    ASSERT_GE(frames[side].size(), 7u);
    EXPECT_NEAR(frames[side].front(), 16 + 15 * side, 1);
    for (std::size_t i = 1; i < frames[side].size(); ++i) {
      EXPECT_NEAR(frames[side][i] - frames[side][i - 1], 31, 1);  // about 0.5 s at 60 frames a second
    }
  }
  // The turns alternate: half-way between two of one side's comes one of the other's.
  for (std::size_t i = 0; i + 1 < frames[0].size() && i < frames[1].size(); ++i) {
    EXPECT_LT(frames[0][i], frames[1][i]);
    EXPECT_LT(frames[1][i], frames[0][i + 1]);
  }
}

TEST_F(BallFixture, OnePlayerModeSendsExactlyOneVisitorAfterTheBall) {
  build({}, {{0, 0, 5}, {0, 0, 2}, {0, 0, 1}});
  freezePlayers();
  away[2]->state = PS::TACKLE;  // busy: neither reset nor chosen
  run(1);
  EXPECT_EQ(away[0]->state, PS::MOVE_AUTOMATIC);
  EXPECT_EQ(away[1]->state, PS::STOLE_BALL);
  EXPECT_EQ(away[2]->state, PS::TACKLE);
  // While a visitor holds the ball nobody is sent.
  away[1]->state = PS::OPONENT_ATTACK;
  ball->owner = &away[1]->gameObject();
  run(1);
  EXPECT_EQ(away[1]->state, PS::OPONENT_ATTACK);
  ball->owner = &keeper->gameObject();
  run(1);
  EXPECT_EQ(away[1]->state, PS::OPONENT_ATTACK);
}

TEST_F(BallFixture, DribbleGluesTheBallInFrontAndRollsItWithThePace) {
  build({{0, 0, -5}}, {});
  freezePlayers();  // the carrier keeps the heading and pace each case gives it
  body().setUseGravity(false);
  run(1);
  GameObject& carrier = home[0]->gameObject();
  struct Case {
    float yaw;           // the carrier's heading
    float acceleration;  // its pace
    float rolled;        // degrees the ball turns forward in one physics step
  };
  for (const Case c : {Case{0, 1.0f, 20.0f}, Case{90, 0.5f, 10.0f}, Case{-135, 0.05f, 0.0f}}) {
    SCOPED_TRACE(c.yaw);
    carrier.transform().setEulerAngles({0, c.yaw, 0});
    home[0]->currentAcceleration = c.acceleration;
    ball->owner = &carrier;
    const vec3 start{2.0f, 0.25f, -3.0f};
    ball->transform().setPosition(start);
    ball->transform().setRotation(quat(1, 0, 0, 0));
    body().setVelocity(vec3(0.0f));
    body().setAngularVelocity({0, 3, 0});
    engine.tick(0.02f);  // exactly one physics step
    // A fifth of the way toward 0.8 in front of the carrier's feet.
    const vec3 forward = carrier.transform().forward();
    const vec3 target = carrier.transform().position() + forward * 0.8f;
    const vec3 expected = start + 0.2f * (target - start);
    EXPECT_NEAR(glm::length(ball->transform().position() - expected), 0.0f, 1e-3f);
    // Rolling forward: the ball's top turns toward the carrier's heading.
    const vec3 up = ball->transform().up();
    EXPECT_NEAR(glm::dot(up, forward), std::sin(glm::radians(c.rolled)), 1e-3f);
    EXPECT_NEAR(up.y, std::cos(glm::radians(c.rolled)), 1e-3f);
    if (c.rolled == 0.0f) {
      EXPECT_EQ(body().angularVelocity(), vec3(0.0f));  // an idle carrier's ball stops spinning
    }
    EXPECT_FLOAT_EQ(carrier.getComponent<CapsuleCollider>()->height(), 0.9f);
  }
  // A keeper in possession, or a tackling carrier, gets no glue.
  for (auto setup : {+[](BallFixture& f) { f.ball->owner = &f.keeper->gameObject(); },
                     +[](BallFixture& f) { f.home[0]->state = PS::TACKLE; }}) {
    ball->owner = &carrier;
    setup(*this);
    body().setKinematic(true);
    ball->transform().setPosition({10, 0.25f, 10});
    run(3);
    EXPECT_EQ(ball->transform().position(), vec3(10, 0.25f, 10));
    home[0]->state = PS::MOVE_AUTOMATIC;
    body().setKinematic(false);
  }
}

TEST_F(BallFixture, GlowFollowsTheSideAndImplosionFiresOnlyOnChangesOfSide) {
  build({{0, 0, -5}}, {{0, 0, 5}});
  freezePlayers();
  GameObject* fx[5];
  const char* names[] = {"blysk", "blysk2", "implozja", "implozja2", "dzwiek"};
  for (int i = 0; i < 5; ++i) fx[i] = &engine.scene().createObject(names[i]);
  ball->blysk = fx[0];
  ball->blysk2 = fx[1];
  ball->implozja = fx[2];
  ball->implozja2 = fx[3];
  ball->dzwiekimplozji = fx[4];
  body().setKinematic(true);
  run(1);
  auto routines = [&] { return engine.scene().routines().running(ball); };

  ball->owner = &home[0]->gameObject();
  run(3);
  EXPECT_TRUE(fx[0]->activeSelf());
  EXPECT_FALSE(fx[1]->activeSelf());
  EXPECT_TRUE(fx[3]->activeSelf());
  EXPECT_TRUE(fx[4]->activeSelf());
  EXPECT_EQ(routines(), 1u);  // the home side's first possession
  home[0]->state = PS::SHOOTING;
  run(2);
  EXPECT_FALSE(fx[0]->activeSelf());

  // Loose ball and back to the same side: no new implosion.
  ball->owner = nullptr;
  run(3);
  ball->owner = &home[0]->gameObject();
  run(3);
  EXPECT_EQ(routines(), 1u);
  ball->owner = &away[0]->gameObject();
  run(3);
  EXPECT_EQ(routines(), 2u);
  EXPECT_TRUE(fx[1]->activeSelf());
  EXPECT_TRUE(fx[2]->activeSelf());
  EXPECT_FALSE(fx[3]->activeSelf());
  run(130);  // more than 2 s of possession: the implosion effect goes out
  EXPECT_FALSE(fx[2]->activeSelf());
  EXPECT_FALSE(fx[4]->activeSelf());
}

// Each change of side lights the new side's burst for its first 2 s with the ball, for
// either side and again after the ball came back.
TEST_F(BallFixture, ThePossessionBurstLastsItsTwoSecondsForEachSideAfterAChangeOfSide) {
  build({{0, 0, -5}}, {{0, 0, 5}});
  freezePlayers();
  GameObject& homeBurst = engine.scene().createObject("implozja2");
  GameObject& awayBurst = engine.scene().createObject("implozja");
  ball->implozja2 = &homeBurst;
  ball->implozja = &awayBurst;
  body().setKinematic(true);
  run(1);
  constexpr float kBurstSeconds = 2.0f;
  const int frames = static_cast<int>(kBurstSeconds / kFrame);
  struct Case {
    const char* side;
    Player* to;
    GameObject* burst;
    GameObject* other;
  };
  const Case cases[] = {{"home", home[0], &homeBurst, &awayBurst},
                        {"visiting", away[0], &awayBurst, &homeBurst},
                        {"home again", home[0], &homeBurst, &awayBurst}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ball->owner = &c.to->gameObject();
    run(frames - 6);  // a tenth of a second before its end
    EXPECT_TRUE(c.burst->activeSelf());
    EXPECT_FALSE(c.other->activeSelf());
    run(12);  // a tenth after
    EXPECT_FALSE(c.burst->activeSelf());
  }
}

// In training the first player of each steering side is steered, and its marker stands just
// over it wherever it goes; person 2's only in a two-person match.
TEST_F(BallFixture, TheTrainingMarkerStandsOverTheSteeredPlayer) {
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two persons" : "one person");
    build({{3, 0, -5}, {-4, 0, 2}}, {{2, 0, 6}, {-1, 0, 9}}, two);
    freezePlayers();
    body().setKinematic(true);
    run(1);
    GameObject& marker = engine.scene().createObject("marker");
    GameObject& marker2 = engine.scene().createObject("marker2");
    marker2.transform().setPosition({50, 0, 50});
    ball->blobPlayerSelected = &marker;
    ball->blobPlayerSelected2 = &marker2;
    core->state = CoreGame::InGameState::TRAINING;
    for (const vec3 to : {vec3(3, 0, -5), vec3(-6, 0, 1)}) {
      core->players.front()->transform().setPosition(to);
      core->oponents.front()->transform().setPosition(to + vec3(1, 0, 8));
      run(1);
      ASSERT_EQ(ball->inputPlayer, core->players.front());
      auto over = [](const GameObject& m, const GameObject& p) {
        const vec3 d = m.transform().position() - p.transform().position();
        return std::abs(d.x) < 1e-4f && std::abs(d.z) < 1e-4f && d.y > 0.0f && d.y < 0.5f;
      };
      EXPECT_TRUE(over(marker, *ball->inputPlayer));
      if (two) {
        ASSERT_EQ(ball->inputPlayer2, core->oponents.front());
        EXPECT_TRUE(over(marker2, *ball->inputPlayer2));
      } else {
        EXPECT_EQ(marker2.transform().position(), vec3(50, 0, 50));
      }
    }
  }
}

TEST_F(BallFixture, FireOnlyAboveTheThresholdSpeed) {
  build({}, {});
  GameObject& fire = engine.scene().createObject("fire");
  ball->ogien = &fire;
  body().setUseGravity(false);
  struct Case {
    float speed;
    bool fire;
  };
  for (const Case c : {Case{17.0f, false}, Case{17.59f, false}, Case{18.0f, true}, Case{0.0f, false}}) {
    body().setVelocity({0, 0, c.speed});
    run(6);
    EXPECT_EQ(fire.activeSelf(), c.fire) << c.speed << " measured " << ball->dispSpeed;
  }
}

TEST_F(BallFixture, PassPullsTheBallTowardTheReceiverInProportionToTheDistance) {
  build({{0, 0, 10}}, {});
  body().setUseGravity(false);
  run(1);
  struct Case {
    vec3 receiver;
    bool passing;
  };
  for (const Case c : {Case{{0, 0, 10}, true}, Case{{-6, 0, 3}, true}, Case{{8, 0, -2}, false}}) {
    SCOPED_TRACE(c.receiver.x);
    home[0]->transform().setPosition(c.receiver);
    const vec3 from{1, 0.25f, 0};
    ball->transform().setPosition(from);
    body().setVelocity(vec3(0.0f));
    ball->isPassing = c.passing;
    ball->passingDest = &home[0]->gameObject();
    engine.tick(0.02f);  // exactly one physics step
    // The force (receiver - ball) x 2.5 for one step: dv = F dt / m.
    const vec3 expected = c.passing ? (c.receiver - from) * 2.5f * 0.02f / body().mass() : vec3(0.0f);
    EXPECT_NEAR(glm::length(body().velocity() - expected), 0.0f, 0.01f * glm::length(expected) + 1e-4f);
  }
}

TEST_F(BallFixture, ACarriedBallIsPushedOutOfWallsAlongTheContactNormal) {
  build({{0, 0, -5}}, {});
  body().setKinematic(true);
  run(1);
  GameObject& wall = engine.scene().createObject("wall");
  wall.setTag("Scenary");
  GameObject& post = engine.scene().createObject("post");
  struct Case {
    GameObject* other;
    bool carried;
    bool pushed;
  };
  for (const Case c : {Case{&wall, true, true}, Case{&wall, false, false}, Case{&post, true, false}}) {
    SCOPED_TRACE(c.other->name());
    ball->owner = c.carried ? &home[0]->gameObject() : nullptr;
    const vec3 at{17.8f, 0.25f, 3.0f};
    ball->transform().setPosition(at);
    Collision hit;
    hit.gameObject = c.other;
    ContactPoint point;
    point.normal = safeNormalize(vec3(-1.0f, 0.0f, -1.0f));  // from the wall toward the ball
    hit.contacts.push_back(point);
    ball->onCollisionEnter(hit);
    // 1.5 radii (0.375) back out along the normal.
    const vec3 expected = c.pushed ? at + point.normal * 0.375f : at;
    EXPECT_NEAR(glm::length(ball->transform().position() - expected), 0.0f, 1e-5f);
  }
  // A contact without points moves nothing.
  ball->owner = &home[0]->gameObject();
  Collision empty;
  empty.gameObject = &wall;
  ball->onCollisionEnter(empty);
  EXPECT_EQ(ball->transform().position(), vec3(17.8f, 0.25f, 3.0f));
}

TEST_F(BallFixture, TheShadowLiesFlatUnderTheBallAndStaysHidden) {
  build({}, {});
  shadow->transform().setEulerAngles({30, 40, 50});
  body().setKinematic(true);
  run(1);
  EXPECT_FALSE(shadow->activeSelf());
  for (const vec3 at : {vec3(3, 2, -4), vec3(-7, 0.25f, 12)}) {
    ball->transform().setPosition(at);
    run(1);
    EXPECT_EQ(shadow->transform().position(), vec3(at.x, 0.1f, at.z));
    EXPECT_NEAR(glm::length(shadow->transform().up() - vec3(0, 1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(shadow->transform().forward() - vec3(0, 0, 1)), 0.0f, 1e-6f);
  }
  EXPECT_FALSE(shadow->activeSelf());
}

}  // namespace
}  // namespace pa::test

namespace pa::test {
namespace {

// Takes the ball in a contact, as a player or a keeper does; may let it go again in update().
struct TakesTheBallOnContact : Component {
  Ball* ball = nullptr;
  bool dropInUpdate = false;
  void onCollisionEnter(const Collision& c) override {
    if (c.gameObject && c.gameObject->compareTag("Ball")) ball->owner = &gameObject();
  }
  void update() override {
    if (dropInUpdate && ball->owner == &gameObject()) ball->owner = nullptr;
  }
};

struct BallEventsFixture : BallFixture {
  std::vector<std::string> lines(const char* kind) {
    std::vector<std::string> out;
    for (const auto& l : engine.events().lines()) {
      if (l.find(std::string("\"event\":\"") + kind + "\"") != std::string::npos)
        out.push_back(l.substr(l.find(",\"event\"")));
    }
    return out;
  }
};

TEST_F(BallEventsFixture, EveryChangeOfOwnerIsOnePossessionEventWithTheSide) {
  build({{0, 0, -5}}, {{0, 0, 5}});
  engine.events().setRecord(true);
  body().setKinematic(true);
  run(1);
  struct Case {
    GameObject* owner;
    const char* line;
  };
  const Case cases[] = {
      {&home[0]->gameObject(), R"(,"event":"possession","player":"PlayerTeam1","side":"home"})"},
      {&keeper->gameObject(), R"(,"event":"possession","player":"keeper","side":"home"})"},
      {&away[0]->gameObject(), R"(,"event":"possession","player":"OponentTeam","side":"visiting"})"},
      {nullptr, R"(,"event":"possession","player":null})"},
  };
  for (const Case& c : cases) {
    engine.events().clear();
    ball->owner = c.owner;
    run(3);
    EXPECT_EQ(lines("possession"), std::vector<std::string>{c.line});
  }
  // Taken and given back between two looks: nothing changed.
  engine.events().clear();
  ball->owner = &home[0]->gameObject();
  ball->owner = nullptr;
  run(2);
  EXPECT_TRUE(lines("possession").empty());
}

TEST_F(BallEventsFixture, AnOwnerGivenInAContactIsSeenEvenIfAnUpdateTakesItAway) {
  build({{0, 0, 1.2f}}, {});
  freezePlayers();  // only the test's taker touches the ball
  engine.events().setRecord(true);
  body().setUseGravity(false);
  auto& taker = home[0]->gameObject().addComponent<TakesTheBallOnContact>();
  taker.ball = ball;
  taker.dropInUpdate = true;
  run(1);
  engine.events().clear();
  body().setVelocity({0, 0, 6});
  run(20);
  const auto seen = lines("possession");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], R"(,"event":"possession","player":"PlayerTeam1","side":"home"})");
  EXPECT_EQ(seen[1], R"(,"event":"possession","player":null})");
}

TEST_F(BallEventsFixture, SelectReportsEachPersonsSteeredPlayer) {
  build({{1, 0, 0}}, {{0, 0, 2}}, true);
  engine.events().setRecord(true);
  run(40);
  EXPECT_EQ(lines("select"),
            (std::vector<std::string>{R"(,"event":"select","side":"home","player":"PlayerTeam1"})",
                                      R"(,"event":"select","side":"visiting","player":"OponentTeam"})"}));
  engine.events().clear();
  ball->inputPlayer = nullptr;  // as a pass to nobody would leave it
  run(1);
  EXPECT_EQ(lines("select"), std::vector<std::string>{R"(,"event":"select","side":"home","player":null})"});
  // Nobody listening: nothing is built or kept.
  engine.events().setRecord(false);
  engine.events().clear();
  run(60);
  EXPECT_TRUE(engine.events().lines().empty());
}

}  // namespace
}  // namespace pa::test
