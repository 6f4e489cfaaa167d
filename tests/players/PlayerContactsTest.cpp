#include <cmath>

#include "goalkeepers/GoalKeeper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Gui.h"
#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;

struct ContactFixture : PlayerFixture {
  Collision touch(GameObject& other, std::vector<ContactPoint> contacts = {}) {
    Collision c;
    c.gameObject = &other;
    c.collider = other.getComponent<Collider>();
    c.contacts = std::move(contacts);
    return c;
  }
};

TEST_F(ContactFixture, TheBallIsTakenBelowTheThresholdAndAlwaysEndsAPass) {
  struct Case {
    const char* name;
    const char* tag;
    PS state;
    bool unselectable;
    float height;  // of the ball's centre above the player's feet
    bool taken;
    PS after;
  };
  const Case cases[] = {
      {"low ball", "PlayerTeam1", PS::MOVE_AUTOMATIC, false, 0.5f, true, PS::MOVE_AUTOMATIC},
      {"high ball", "PlayerTeam1", PS::MOVE_AUTOMATIC, false, 0.6f, false, PS::MOVE_AUTOMATIC},
      {"waiting receiver", "PlayerTeam1", PS::WAITING_FOR_PASS, false, 0.3f, false, PS::CONTROLLING},
      {"visitor attacks", "OponentTeam", PS::STOLE_BALL, false, 0.3f, true, PS::OPONENT_ATTACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build({{{0, 0, 0}}}, {{{0, 0, 0}}});
    run(1);
    Player& p = std::string(c.tag) == "PlayerTeam1" ? *home[0] : *away[0];
    p.prevState = PS::CONTROLLING;
    p.state = c.state;
    p.temporallyUnselectable = c.unselectable;
    ball->owner = &away[0]->gameObject() == &p.gameObject() ? &home[0]->gameObject() : &away[0]->gameObject();
    ball->isPassing = true;
    ball->passingDest = &p.gameObject();
    ball->transform().setPosition({0.0f, c.height, 0.6f});
    p.onCollisionStay(touch(ball->gameObject()));
    EXPECT_EQ(ball->owner == &p.gameObject(), c.taken);
    EXPECT_EQ(p.state, c.after);
    EXPECT_FALSE(ball->isPassing);
    EXPECT_EQ(ball->passingDest, nullptr);
    EXPECT_EQ(core->lastTouched, &p.gameObject());
    if (c.state == PS::WAITING_FOR_PASS) {
      EXPECT_EQ(p.prevState, PS::WAITING_FOR_PASS);
    }
  }
}

// A touch takes a loose ball, or one an opponent has carried for a moment; not a team-mate's
// ball, nor one an opponent has only just won (unless the toucher slides in), nor one in a
// keeper's hands, nor any ball after a goal. Two players at the ball do not swap it at every
// physics step. A loose ball (a throw too) is taken at the first step of the touch, since a
// player running onto it may touch it for that step only; a carried ball, or one the player has
// only just lost, from the next on.
TEST_F(ContactFixture, WhoseBallATouchTakes) {
  enum class Holder : std::int32_t {
    Nobody,
    ItselfJustNow,
    TeamMate,
    OpponentJustNow,
    OpponentAWhile,
    KeeperHolding,
    KeeperThrown
  };
  struct Case {
    const char* what;
    Holder holder;
    PS toucher;
    CoreGame::InGameState match;
    bool firstTouch;  // taken at the touch's first physics step
    bool taken;       // taken by the next
  };
  using H = Holder;
  using M = CoreGame::InGameState;
  const Case cases[] = {
      {"loose ball", H::Nobody, PS::MOVE_AUTOMATIC, M::PLAYING, true, true},
      {"its own ball, lost a moment ago", H::ItselfJustNow, PS::MOVE_AUTOMATIC, M::PLAYING, false, true},
      {"a team-mate's ball", H::TeamMate, PS::MOVE_AUTOMATIC, M::PLAYING, false, false},
      {"an opponent has only just won it", H::OpponentJustNow, PS::MOVE_AUTOMATIC, M::PLAYING, false, false},
      {"an opponent has carried it a moment", H::OpponentAWhile, PS::MOVE_AUTOMATIC, M::PLAYING, false, true},
      {"a slide takes it at once", H::OpponentJustNow, PS::TACKLE, M::PLAYING, false, true},
      {"in the keeper's hands", H::KeeperHolding, PS::MOVE_AUTOMATIC, M::PLAYING, false, false},
      {"the keeper's throw has left the hand", H::KeeperThrown, PS::MOVE_AUTOMATIC, M::PLAYING, true, true},
      {"just after a goal", H::Nobody, PS::MOVE_AUTOMATIC, M::PRE_GOAL, false, false},
      {"in the pause after a goal", H::Nobody, PS::MOVE_AUTOMATIC, M::GOAL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build({{{0, 0, 0}}, {{5, 0, 0}}}, {{{-5, 0, 0}}});
    run(1);
    Player& p = *home[0];
    auto lowBallAt = [&](const Player& who) {
      ball->transform().setPosition(who.transform().position() + vec3(0.0f, 0.3f, 0.6f));
    };
    switch (c.holder) {
      case H::Nobody:
        break;
      case H::ItselfJustNow:
        ball->owner = &p.gameObject();
        run(1);
        ball->owner = nullptr;
        break;
      case H::TeamMate:
        lowBallAt(*home[1]);
        home[1]->onCollisionStay(touch(ball->gameObject()));
        break;
      case H::OpponentJustNow:
      case H::OpponentAWhile:
        lowBallAt(*away[0]);
        away[0]->onCollisionStay(touch(ball->gameObject()));
        if (c.holder == H::OpponentAWhile) run(static_cast<int>(Player::kHoldAgainstTouch * 60.0f) + 1);
        break;
      case H::KeeperHolding:
      case H::KeeperThrown: {
        GameObject& k = engine.scene().createObject("Visiting Keeper");
        k.setTag("GoalKeeper_Opponent");
        auto& gk = k.addComponent<GoalKeeper>();
        gk.Ball = ball;
        const bool held = c.holder == H::KeeperHolding;
        gk.state = held ? GoalKeeper::State::GET_BALL : GoalKeeper::State::PASS_HAND;
        body().setKinematic(held);
        ball->owner = &k;
        break;
      }
    }
    ASSERT_EQ(ball->owner != nullptr, c.holder != H::Nobody && c.holder != H::ItselfJustNow);
    core->state = c.match;
    p.state = c.toucher;
    lowBallAt(p);
    p.onCollisionEnter(touch(ball->gameObject()));
    EXPECT_EQ(ball->owner == &p.gameObject(), c.firstTouch);
    p.onCollisionStay(touch(ball->gameObject()));
    EXPECT_EQ(ball->owner == &p.gameObject(), c.taken);
  }
}

TEST_F(ContactFixture, AnUnselectablePlayerIgnoresTheBallAndATacklerPushesItOn) {
  build({{{0, 0, 0}}}, {});
  run(1);
  Player& p = *home[0];
  p.temporallyUnselectable = true;
  ball->transform().setPosition({0.0f, 0.3f, 0.6f});
  p.onCollisionStay(touch(ball->gameObject()));
  EXPECT_EQ(ball->owner, nullptr);
  EXPECT_EQ(core->lastTouched, nullptr);
  p.temporallyUnselectable = false;
  p.state = PS::TACKLE;
  p.onCollisionStay(touch(ball->gameObject()));
  EXPECT_NEAR(ball->transform().position().z, 1.6f, 1e-5f);  // one unit further on
  EXPECT_EQ(ball->owner, &p.gameObject());                   // and won: the clip's event pokes it away
}

TEST_F(ContactFixture, ABallInFlightHittingAnyPlayerEndsThePassForTheReceiver) {
  build({{{0, 0, 0}}, {{0, 0, 8}}}, {{{3, 0, 3}}});
  run(1);
  Player& receiver = *home[1];
  receiver.state = PS::WAITING_FOR_PASS;
  ball->isPassing = true;
  ball->passingDest = &receiver.gameObject();
  away[0]->onCollisionEnter(touch(ball->gameObject()));
  EXPECT_EQ(receiver.state, PS::MOVE_AUTOMATIC);
  EXPECT_EQ(receiver.prevState, PS::WAITING_FOR_PASS);
  EXPECT_FALSE(ball->isPassing);
  EXPECT_EQ(ball->passingDest, nullptr);
}

// A keeper's throw (no pass in flight) met at speed may touch its receiver for one physics step
// only: that first touch ends the wait and takes a low ball. Spent on the wait alone, it let the
// ball bounce off the receiver toward its own goal. A high ball only ends the wait.
TEST_F(ContactFixture, AThrowsReceiverTakesALowBallAtTheFirstTouch) {
  for (const float height : {0.3f, 0.6f}) {
    SCOPED_TRACE(height);
    build({{{0, 0, 0}}}, {});
    run(1);
    Player& receiver = *home[0];
    receiver.prevState = PS::STOLE_BALL;
    receiver.state = PS::WAITING_FOR_PASS;
    ball->transform().setPosition({0.0f, height, 0.5f});
    receiver.onCollisionEnter(touch(ball->gameObject()));
    EXPECT_EQ(receiver.state, PS::STOLE_BALL);
    EXPECT_EQ(receiver.prevState, PS::WAITING_FOR_PASS);
    EXPECT_EQ(ball->owner == &receiver.gameObject(), height < 0.55f);
  }
}

TEST_F(ContactFixture, RunningIntoScenaryPushesOutStopsAndLosesTheBall) {
  build({{{0, 0, 0}}}, {});
  run(1);
  GameObject& board = engine.scene().createObject("board");
  board.setTag("Scenary");
  board.addComponent<BoxCollider>(vec3(10, 1, 1));
  Player& p = *home[0];
  ball->owner = &p.gameObject();
  p.currentAcceleration = 0.6f;
  // Touching 0.3 units in front of the capsule's axis; the wall pushes back along -z.
  ContactPoint cp;
  cp.point = {0.0f, 0.5f, 0.3f};
  cp.normal = {0.0f, 0.0f, -1.0f};
  p.onCollisionEnter(touch(board, {cp}));
  EXPECT_NEAR(p.transform().position().z, -(0.4f - 0.3f + 0.1f), 1e-5f);
  EXPECT_EQ(p.transform().position().x, 0.0f);
  EXPECT_EQ(p.currentAcceleration, 0.0f);
  EXPECT_EQ(p.zderzenie, 10.0f);
  EXPECT_EQ(ball->owner, nullptr);
  // A contact reported without points still blocks and stops; two ends lift the blocker.
  p.currentAcceleration = 0.6f;
  p.onCollisionEnter(touch(board));
  EXPECT_EQ(p.currentAcceleration, 0.0f);
  p.onCollisionExit(touch(board));
  EXPECT_EQ(p.zderzenie, 5.0f);
  p.onCollisionExit(touch(board));
  EXPECT_LT(p.zderzenie, 1.0f);
  // A standing player is not pushed by another player.
  const vec3 before = p.transform().position();
  p.onCollisionEnter(touch(p.gameObject(), {cp}));
  EXPECT_EQ(p.transform().position(), before);
}

TEST_F(ContactFixture, AfterTheFrameThePlayerStandsUprightAtItsHeightAndLooksAtTheBall) {
  build({{{0, 0, 0}}}, {});
  run(1);
  Player& p = *home[0];
  ASSERT_NE(p.headTransform, nullptr);
  p.state = PS::CELEBRATION;  // a state that does not move the player
  placeBall({4, 0, 6});       // in front, to the right
  p.transform().setPosition({0.0f, 0.7f, 0.0f});
  p.transform().setEulerAngles({20.0f, 10.0f, 15.0f});
  ball->timeToSelectAgain = -100.0f;
  run(1);
  EXPECT_FLOAT_EQ(p.transform().position().y, 0.0f);
  EXPECT_NEAR(p.transform().up().y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.transform().eulerAngles().y, 10.0f, 1e-3f);
  run(1);  // upright from the start of the frame, the head now keeps the turn it is given
  const Transform& head = p.headTransform->transform();
  const vec3 look = ball->transform().position() + vec3(0, 1, 0) - head.position();
  EXPECT_LT(angle(head.forward(), look), 1.0f);
  EXPECT_NEAR(head.up().y, std::cos(glm::radians(angle(vec3(look.x, 0, look.z), look))), 1e-3f);  // no roll
  EXPECT_NEAR(head.right().y, 0.0f, 1e-4f);
}

TEST_F(ContactFixture, ShotAndStaminaBarsOverTheSteeredPlayer) {
  build({{{0, 0, 0}}}, {});
  run(31);
  Player& p = *home[0];
  ASSERT_EQ(ball->inputPlayer, &p.gameObject());
  p.barTexture = std::make_shared<Texture>();
  p.barStaminaTexture = std::make_shared<Texture>();
  Gui& gui = Gui::of(engine);
  struct Case {
    float stamina;
    vec4 colour;
  };
  const vec4 green{0, 1, 0, 1}, yellow{1, 0.92f, 0.016f, 1}, red{1, 0, 0, 1};
  // At exactly 0.7 and 0.4 the colour is the one set before.
  const Case cases[] = {{0.9f, green}, {0.7f, green}, {0.5f, yellow}, {0.4f, yellow}, {0.3f, red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    p.stamina = c.stamina;
    gui.begin(1280, 720);
    p.onGUI();
    gui.end();
    ASSERT_EQ(gui.commands().size(), 1u);  // not on the ball: the stamina bar only
    const Gui::Command& bar = gui.commands().front();
    EXPECT_EQ(bar.rect.height, std::floor(c.stamina * 64.0f));
    EXPECT_EQ(bar.rect.width, 4.0f);
    EXPECT_EQ(bar.color, c.colour);
  }
  // Charging a shot on the ball adds the power bar, drawn with the value before this pass.
  ball->owner = &p.gameObject();
  ball->timeShootButtonPressed = 0.3f;
  ball->bShootButton = true;
  p.barPosition = 20;
  gui.begin(1280, 720);
  p.onGUI();
  gui.end();
  ASSERT_EQ(gui.commands().size(), 2u);
  const Gui::Command& power = gui.commands().front();
  EXPECT_EQ(power.rect.height, 20.0f);
  EXPECT_EQ(power.rect.width, 10.0f);
  EXPECT_EQ(p.barPosition, 38);
  // The power bar hangs from a point above the head, left of it.
  const Camera* cam = Camera::main(engine.scene());
  const vec3 s = cam->worldToScreenPoint(p.headTransform->transform().position() + vec3(0, 0.8f, 0));
  EXPECT_NEAR(power.rect.x, s.x - 30.0f, 0.01f);
  EXPECT_NEAR(power.rect.y, 720.0f - s.y, 0.01f);
  ball->timeShootButtonPressed = 1.0f;
  p.onGUI();
  EXPECT_EQ(p.barPosition, 63);
  // Behind the camera nothing is drawn, and the bar still fills.
  p.transform().setPosition({0, 0, -20});
  ball->timeShootButtonPressed = 0.1f;
  gui.begin(1280, 720);
  p.onGUI();
  gui.end();
  EXPECT_TRUE(gui.commands().empty());
  EXPECT_EQ(p.barPosition, 12);
  // Under a question or a panel over the whole view nothing is drawn either, and the bar fills.
  p.transform().setPosition({0, 0, 0});
  gui.setCovered(true);
  ball->timeShootButtonPressed = 0.2f;
  gui.begin(1280, 720);
  p.onGUI();
  gui.end();
  gui.setCovered(false);
  EXPECT_TRUE(gui.commands().empty());
  EXPECT_EQ(p.barPosition, 25);
}

TEST_F(PlayerFixture, FormationSpotFollowsTheOwnSidesCarrierByRole) {
  build({{{-5, 0, -10}}, {{5, 0, -10}}, {{0, 0, -20}}, {{0, 0, 0}}}, {{{0, 0, 10}}});
  home[0]->type = Player::TypePlayer::ATTACKER;
  home[1]->type = Player::TypePlayer::MIDDLER;
  home[2]->type = Player::TypePlayer::DEFENDER;
  run(1);
  for (Player* p : home) p->setEnabled(false);  // only their late step is looked at
  Player& carrier = *home[3];
  carrier.transform().setPosition({0, 0, 4});
  ball->owner = &carrier.gameObject();
  for (Player* p : home) p->lateUpdate();
  EXPECT_EQ(home[0]->initialPosition, vec3(-5, 0, 9));
  EXPECT_EQ(home[1]->initialPosition, vec3(5, 0, 6));
  EXPECT_EQ(home[2]->initialPosition, vec3(0, 0, 2));
  // A tired player keeps the spot where it was; losing the ball puts every spot back.
  home[0]->stamina = 0.6f;
  carrier.transform().setPosition({0, 0, 10});
  for (Player* p : home) p->lateUpdate();
  EXPECT_EQ(home[0]->initialPosition, vec3(-5, 0, 9));
  EXPECT_EQ(home[1]->initialPosition, vec3(5, 0, 12));
  ball->owner = &away[0]->gameObject();
  for (Player* p : home) p->lateUpdate();
  EXPECT_EQ(home[0]->initialPosition, vec3(-5, 0, -10));
  EXPECT_EQ(home[1]->initialPosition, vec3(5, 0, -10));
}

}  // namespace
}  // namespace pa::test
