#include <algorithm>
#include <cmath>

#include "players/PlayerFixture.h"

namespace pa::test {
namespace {

using PS = Player::State;
constexpr float dt = PlayerFixture::kFrame;

// Steers home[0] (or away[0] with two players) for one frame and returns how far it went.
struct ControlFixture : PlayerFixture {
  Player* steered = nullptr;
  void steerOne(bool second, float yaw = 0.0f) {
    build({{{0, 0, 0}, yaw}}, {{{6, 0, 0}, yaw}}, second);
    steered = second ? away[0] : home[0];
    run(31);  // the first reselection hands each person the only candidate
    ASSERT_EQ(second ? ball->inputPlayer2 : ball->inputPlayer, &steered->gameObject());
    ASSERT_EQ(steered->state, PS::CONTROLLING);
    steered->transform().setEulerAngles({0.0f, yaw, 0.0f});  // it faced the ball until now
  }
};

TEST_F(ControlFixture, SpeedFormulasOfASteeredPlayer) {
  struct Case {
    const char* name;
    bool second;  // person 2 steering a visiting player
    float h, v;   // stick
    float yaw;    // heading, so that the stick points straight ahead
    float acceleration, stamina, multiplier;
    bool carrying;
    float want;  // units moved in one frame
  };
  // The prelude first takes dt off the intensity and updates stamina; the control then adds
  // its gain, and the move uses both. Stamina drains by intensity / 50 per second.
  const float a1 = 0.5f - dt;
  const float st = 1.0f - a1 / 50.0f * dt;
  const float gain = a1 + 3.0f * dt;
  const float diag = a1 + std::sqrt(2.0f) * 3.0f * dt;
  const Case cases[] = {
      {"steer", false, 0, 1, 0, 0.5f, 1.0f, 1.2f, false, 6 * dt * st * 1.0f * gain * 1.2f},
      {"carrying is 30% slower", false, 0, 1, 0, 0.5f, 1.0f, 1.2f, true, 6 * dt * st * 0.7f * gain * 1.2f},
      {"turbo", false, 0, 1, 0, 0.5f, 1.0f, 1.6f, false, 6 * dt * st * gain * 1.6f},
      {"diagonal gains root two", false, 1, 1, 45, 0.5f, 1.0f, 1.2f, false, 6 * dt * st * diag * 1.2f},
      {"stamina floor", false, 0, 1, 0, 0.5f, 0.3f, 1.2f, false, 6 * dt * 0.3f * gain * 1.2f},
      {"coast", false, 0, 0, 0, 0.5f, 1.0f, 1.2f, false, 2 * dt * a1},
      {"person 2", true, 0, 1, 180, 0.5f, 1.0f, 1.2f, false, 6 * dt * st * gain * 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steerOne(c.second, c.yaw);
    Player& p = *steered;
    p.currentAcceleration = c.acceleration;
    p.stamina = c.stamina;
    (c.second ? p.mnoznikpredkosci2 : p.mnoznikpredkosci1) = c.multiplier;
    if (c.carrying) {
      ball->owner = &p.gameObject();
    }
    // Person 1 pushes with W/D (buttons 5 and 3), person 2 with I/J (7 and 2): the visitor
    // faces -z, so forward for it is the stick pulled back.
    if (c.second) {
      press("joystick button 0", c.v > 0);
    } else {
      press("joystick button 5", c.v > 0);
      press("joystick button 3", c.h > 0);
    }
    const vec3 before = p.transform().position();
    run(1);
    const vec3 moved = p.transform().position() - before;
    EXPECT_NEAR(glm::length(moved), c.want, 1e-4f);
    EXPECT_GT(glm::dot(moved, p.transform().forward()), 0.0f);
    EXPECT_NEAR(glm::length(c.second ? p.actualVelocityPlayer1 : p.actualVelocityPlayer), glm::length(moved), 1e-5f);
    for (const char* b : {"joystick button 0", "joystick button 5", "joystick button 3"}) press(b, false);
  }
}

TEST_F(ControlFixture, ReleasedStickCoastsToAStopInAboutHalfASecond) {
  steerOne(false);
  Player& p = *home[0];
  p.currentAcceleration = 0.5f;
  const int frames = runUntil([&] { return p.currentAcceleration == 0.0f; }, 120);
  EXPECT_NEAR(frames * dt, 0.5f, 2 * dt);
  const vec3 before = p.transform().position();
  run(5);
  EXPECT_EQ(p.transform().position(), before);
  EXPECT_TRUE(p.getComponent<Animation>()->isPlaying("rest"));
}

TEST_F(ControlFixture, TurningTowardAPointBehindBrakesByAQuarterAndTurnsLeft) {
  steerOne(false);
  Player& p = *home[0];
  p.currentAcceleration = 0.8f;
  p.TurnControlPlayer(p.transform().position() - vec3(0, 0, 5));
  EXPECT_NEAR(p.currentAcceleration, 0.8f * 0.75f, 1e-5f);
  // 180 degrees off: 45 x dt x 15 degrees, to the left (a negative turn about y).
  EXPECT_NEAR(p.transform().eulerAngles().y, 360.0f - 45.0f * 15.0f * dt, 1e-3f);
  // A point to the right turns it right.
  p.transform().setEulerAngles({0, 0, 0});
  p.TurnControlPlayer(p.transform().position() + vec3(5, 0, 5));
  EXPECT_NEAR(p.transform().eulerAngles().y, 45.0f * 0.25f * 15.0f * dt, 1e-3f);
}

TEST_F(ControlFixture, StaminaStaysWithinItsLimitsAndRecoversWhenStill) {
  steerOne(false);
  Player& p = *home[0];
  press("joystick button 5", true);
  p.stamina = 0.31f;
  run(600);
  EXPECT_FLOAT_EQ(p.stamina, 0.3f);
  press("joystick button 5", false);
  run(120);  // stopped: back up at 0.21 a second
  EXPECT_GT(p.stamina, 0.3f + 0.21f * 1.0f);
  run(600);
  EXPECT_FLOAT_EQ(p.stamina, 1.0f);
}

TEST_F(ControlFixture, ButtonsPassShootAndTackle) {
  steerOne(false);
  Player& p = *home[0];
  Animation& anim = *p.getComponent<Animation>();
  // Pass with the ball.
  ball->owner = &p.gameObject();
  ball->timeShootButtonPressed = 0.3f;
  press("joystick button 11", true);
  run(1);
  press("joystick button 11", false);
  EXPECT_EQ(p.state, PS::PASSING);
  EXPECT_TRUE(anim.isPlaying("pass"));
  EXPECT_FLOAT_EQ(p.timeToBeSelectable, 2.0f - dt);
  EXPECT_EQ(ball->timeShootButtonPressed, 0.0f);
  const int passFrames = runUntil([&] { return p.state != PS::PASSING; }, 120);
  EXPECT_NEAR(passFrames * dt, 1.2f / 2.0f, 3 * dt);  // the clip at speed 2
  EXPECT_EQ(p.state, PS::MOVE_AUTOMATIC);

  // Pass button without the ball: a slide tackle, with its skid sound.
  p.timeToBeSelectable = -1.0f;
  ball->owner = nullptr;
  run(31);
  ASSERT_EQ(p.state, PS::CONTROLLING);
  press("joystick button 11", true);
  run(1);
  press("joystick button 11", false);
  EXPECT_EQ(p.state, PS::TACKLE);
  EXPECT_TRUE(anim.isPlaying("tackle"));
  EXPECT_EQ(events("tackle").size(), 1u);
}

TEST_F(ControlFixture, ShotClipFollowsTheBarAndTheReleaseWaitsForTheBall) {
  struct Case {
    float hold;
    const char* clip;
  };
  // The bar fills at 128 a second: 0.25 s gives 32 ("shoot"), 0.26 s gives 33 ("shoot2").
  for (const Case c : {Case{0.25f, "shoot"}, Case{0.26f, "shoot2"}}) {
    SCOPED_TRACE(c.clip);
    steerOne(false);
    Player& p = *home[0];
    ball->owner = &p.gameObject();
    ball->setPlayerPressing(&p.gameObject());
    ball->timeShootButtonPressed = c.hold;
    ball->bShootButton = true;
    p.onGUI();
    EXPECT_EQ(p.barPosition, static_cast<int>(c.hold * 128.0f));
    ball->pressiPhoneShootButtonEnded = true;
    ball->owner = nullptr;  // lost before the release: no shot yet
    p.timeToBeSelectable = 0.0f;
    run(1);
    EXPECT_NE(p.state, PS::SHOOTING);
    EXPECT_TRUE(ball->pressiPhoneShootButtonEnded);
    ball->owner = &p.gameObject();  // back on the same player: the shot goes at once
    run(1);
    EXPECT_EQ(p.state, PS::SHOOTING);
    EXPECT_TRUE(p.getComponent<Animation>()->isPlaying(c.clip));
    EXPECT_FALSE(ball->pressiPhoneShootButtonEnded);
  }
}

TEST_F(ControlFixture, EachPersonsShotWaitsForTheReleaseOfItsCharge) {
  // Person 2's release latch starts set: a stale latch must not fire the shot on the press.
  struct Case {
    bool second;
    const char* button;
  };
  for (const Case c : {Case{false, "joystick button 10"}, Case{true, "joystick button 8"}}) {
    SCOPED_TRACE(c.button);
    steerOne(c.second);
    Player& p = *steered;
    if (!c.second) ball->pressiPhoneShootButtonEnded = true;  // as a release with nobody to shoot left it
    ball->owner = &p.gameObject();
    press(c.button, true);
    run(20);
    EXPECT_EQ(p.state, PS::CONTROLLING);
    press(c.button, false);
    run(1);
    EXPECT_EQ(p.state, PS::SHOOTING);
    EXPECT_TRUE(p.getComponent<Animation>()->isPlaying("shoot2"));  // the whole charge counted
  }
}

TEST_F(ControlFixture, LosingTheSelectionSendsThePlayerOffBall) {
  steerOne(false);
  ball->inputPlayer = nullptr;
  ball->timeToSelectAgain = -100.0f;  // no reselection for a while
  run(1);
  EXPECT_EQ(home[0]->state, PS::MOVE_AUTOMATIC);
}

TEST_F(PlayerFixture, TurboStartsASecondAfterTheCountPassesItsChargeAndLastsNineSeconds) {
  struct Case {
    bool two;
    float homeTurbo;  // multiplier the home turbo installs
  };
  for (const Case c : {Case{false, 1.0f}, Case{true, 1.6f}}) {
    SCOPED_TRACE(c.two);
    build({{{0, 0, 0}}, {{0, 0, -5}}}, {{{8, 0, 8}, 180}}, c.two);
    engine.events().clear();
    GameObject* fx = &engine.scene().createObject("turbo1");
    for (Player* p : home) p->turbo1 = fx;
    for (Player* p : away) p->turbo1 = fx;
    run(1);
    EXPECT_FALSE(fx->activeSelf());
    ball->owner = &home[0]->gameObject();
    for (Player* p : home) p->posiadanieplayer = 690.0f;
    for (Player* p : away) p->posiadanieplayer = 690.0f;
    run(12);  // 702 frames of possession: the count starts again and the turbo is on its way
    EXPECT_LT(home[1]->posiadanieplayer, 5.0f);
    EXPECT_FALSE(fx->activeSelf());
    run(62);  // one second later
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FLOAT_EQ(home[1]->mnoznikpredkosci1, c.homeTurbo);
    const float counted = home[1]->posiadanieplayer;
    run(60);
    EXPECT_EQ(home[1]->posiadanieplayer, counted);  // no counting while the turbo runs
    run(9 * 60 - 60 - 2 - 5);
    EXPECT_TRUE(fx->activeSelf());
    run(10);  // nine seconds after it came on
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(home[1]->mnoznikpredkosci1, 1.2f);
    EXPECT_EQ(events("turbo").size(), 2u);
  }
}

}  // namespace
}  // namespace pa::test
