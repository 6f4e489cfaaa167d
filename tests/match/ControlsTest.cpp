#include <gtest/gtest.h>

#include "match/BallFixture.h"
#include "match/GlobalControl.h"
#include "match/MatchFixture.h"
#include "match/PitchMarkers.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "presentation/ControlWidgets.h"

namespace pa::test {
namespace {

struct ControlsFixture : BallFixture {
  void press(const char* name, bool down) { engine.input().setButton(name, down); }
};

TEST_F(ControlsFixture, GamepadDirectionsTheLaterButtonOfAnAxisWins) {
  build({}, {});
  struct Case {
    std::vector<const char*> held;
    float h, v, h1, v1;
  };
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{"joystick button 5"}, 0, 1, 0, 0},
      {{"joystick button 6"}, 0, -1, 0, 0},
      {{"joystick button 5", "joystick button 6"}, 0, 1, 0, 0},   // forward over back
      {{"joystick button 3", "joystick button 4"}, -1, 0, 0, 0},  // left over right
      {{"joystick button 3"}, 1, 0, 0, 0},
      {{"joystick button 7", "joystick button 0", "joystick button 1"}, 0, 0, 1, 1},
      {{"joystick button 2", "joystick button 1"}, 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    for (const char* n : c.held) press(n, true);
    run(1);
    EXPECT_EQ(ball->fHorizontal, c.h);
    EXPECT_EQ(ball->fVertical, c.v);
    EXPECT_EQ(ball->fHorizontal1, c.h1);
    EXPECT_EQ(ball->fVertical1, c.v1);
    for (const char* n : c.held) press(n, false);
  }
}

TEST_F(ControlsFixture, AShownOnScreenStickOverridesTheGamepadEvenAtRest) {
  build({}, {});
  GameObject& stick = engine.scene().createObject("stick");
  ball->joystick1 = &stick;
  ball->variableJoystick1 = &stick.addComponent<OnScreenJoystick>();
  press("joystick button 5", true);
  run(1);
  EXPECT_EQ(ball->fVertical, 0.0f);  // the resting stick wins
  // Button 5 is still down, so hiding the stick is the only change: the vertical axis goes from 0
  // to 1 without a new press.
  stick.setActive(false);
  run(1);
  EXPECT_EQ(ball->fVertical, 1.0f);
}

TEST_F(ControlsFixture, EachSidesShootHoldTimeAndReleaseLatch) {
  build({{0, 0, -1}}, {{0, 0, 1}});
  freezePlayers();  // nobody takes the shot: the latch stays for the test to read
  run(1);
  EXPECT_FALSE(ball->pressiPhoneShootButtonEnded);
  EXPECT_TRUE(ball->pressiPhoneShootButtonEnded1);  // side 2's latch starts set

  // Pointers to members let one loop run the same steps for both sides. The other side's hold time
  // is listed so the loop can check that a press charges its own side alone.
  struct Side {
    const char* button;
    bool Ball::*held;
    float Ball::*holdTime;
    float Ball::*otherHoldTime;
    bool Ball::*latch;
    bool second;
    GameObject* holder;
    GameObject* thief;
  };
  const Side sides[] = {
      {"joystick button 10", &Ball::bShootButton, &Ball::timeShootButtonPressed, &Ball::timeShootButtonPressed1,
       &Ball::pressiPhoneShootButtonEnded, false, &home[0]->gameObject(), &away[0]->gameObject()},
      {"joystick button 8", &Ball::bShootButton1, &Ball::timeShootButtonPressed1, &Ball::timeShootButtonPressed,
       &Ball::pressiPhoneShootButtonEnded1, true, &away[0]->gameObject(), &home[0]->gameObject()},
  };
  for (const Side& s : sides) {
    SCOPED_TRACE(s.button);
    // Pressed and released while nobody holds the ball: nobody charged a shot, so no latch.
    ball->owner = nullptr;
    // Side 2's latch starts set, so it is cleared first; otherwise the check after the release
    // would fail whatever the release did.
    ball->*s.latch = false;
    press(s.button, true);
    run(5);
    press(s.button, false);
    run(1);
    EXPECT_FALSE(ball->*s.latch);

    ball->owner = s.holder;
    press(s.button, true);
    // Thirty frames of 1/60 s add up to a hold time of 0.5 s; the tolerance absorbs rounding in
    // the sum.
    run(30);
    EXPECT_TRUE(ball->*s.held);
    EXPECT_NEAR(ball->*s.holdTime, 0.5f, 1e-4f);
    EXPECT_EQ(ball->*s.otherHoldTime, 0.0f);
    EXPECT_EQ(s.second ? ball->playerPressing1() : ball->playerPressing(), s.holder);
    press(s.button, false);
    run(1);
    EXPECT_TRUE(ball->*s.latch);
    EXPECT_EQ(ball->*s.holdTime, 0.0f);

    // Released after the ball went to someone else: no shot is latched.
    ball->*s.latch = false;
    press(s.button, true);
    run(5);
    ball->owner = s.thief;
    // What the hold recorded before the ball moved on.
    s.second ? ball->setPlayerPressing1(s.holder) : ball->setPlayerPressing(s.holder);
    press(s.button, false);
    ball->*s.held = false;
    run(1);
    EXPECT_FALSE(ball->*s.latch);
  }
}

TEST_F(ControlsFixture, OnScreenButtonsDriveTheBlockAndHideTheGamepadShoot) {
  build({{0, 0, -1}}, {});
  GameObject& kick = engine.scene().createObject("kick");
  ball->kick1 = &kick;
  run(1);
  EXPECT_TRUE(ball->invoke("Kickp1"));
  // Ten frames are about 0.167 s, enough to pass the 0.1 s checked below. The hold has to last
  // through frames in which the gamepad reports no shoot press.
  run(10);
  EXPECT_TRUE(ball->bShootButton);  // the gamepad's shoot is ignored while the button shows
  EXPECT_GT(ball->timeShootButtonPressed, 0.1f);
  ball->Kickp1Up();
  EXPECT_TRUE(ball->pressiPhoneShootButtonEnded);
  EXPECT_FALSE(ball->bShootButton);
  press("joystick button 10", true);
  run(1);
  EXPECT_FALSE(ball->bShootButton);
  // A pass press between frames survives the ball's gamepad read for exactly one frame.
  EXPECT_TRUE(ball->invoke("Passp2"));
  run(1);
  EXPECT_TRUE(ball->bPassButton1);
  run(1);
  EXPECT_FALSE(ball->bPassButton1);
}

TEST_F(ControlsFixture, TouchControlsAppearWithTheFirstTouch) {
  build({}, {});
  GameObject& stick = engine.scene().createObject("stick");
  stick.setActive(false);
  engine.scene().createObject("canvas").addComponent<TouchControls>().widgets = {&stick};
  run(2);
  EXPECT_FALSE(stick.activeSelf());
  engine.input().noteTouch();
  run(1);
  EXPECT_TRUE(stick.activeSelf());
}

TEST_F(ControlsFixture, ImpactSoundAboveOneWithVolumeFromTheSpeed) {
  build({}, {});
  auto& audio = ball->gameObject().addComponent<AudioSource>();
  audio.clip = AudioClip::make("kick", 0.2f);
  auto* backend = dynamic_cast<NullAudioBackend*>(&audioBackend(engine));
  ASSERT_NE(backend, nullptr);
  struct Case {
    float speed;
    bool sound;
    float volume;
  };
  // The threshold is exclusive: a speed of 1.0 makes no sound. Above it, 6.0 plays at volume 0.2
  // and 45.0 at 1.0.
  for (const Case c : {Case{0.5f, false, 0}, Case{1.0f, false, 0}, Case{6.0f, true, 0.2f}, Case{45.0f, true, 1.0f}}) {
    backend->clear();
    Collision hit;
    hit.relativeSpeed = c.speed;
    ball->onCollisionEnter(hit);
    // This has to be an assert: with no recorded play, back() below would read from an empty list.
    ASSERT_EQ(backend->count("kick"), c.sound ? 1 : 0) << c.speed;
    if (c.sound) {
      EXPECT_NEAR(backend->plays().back().volume, c.volume, 1e-5f);
    }
  }
}

TEST_F(ControlsFixture, MainMenuLeavesAPausedMatchRunningAgain) {
  build({}, {});
  engine.scenes().add(1, "MenuStart", [](Scene& s) { s.createObject("title"); });
  // A paused match has a time scale of 0. Leaving for the menu must put it back to 1, or the menu
  // would start with time stopped.
  engine.time().setTimeScale(0.0f);
  ball->MainMenu();
  run(1);
  EXPECT_EQ(engine.scenes().currentName(), "MenuStart");
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(engine.log().contains("Interstitial ad is not cached"));
}

TEST_F(ControlsFixture, AreaCallsAStrayKeeperBackUnlessItDivesOrHoldsTheBall) {
  build({}, {});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "gk_clear_left_up";
  clip->length = 1.0f;
  auto& anim = keeper->gameObject().addComponent<Animation>();
  anim.addClip(clip);
  GameObject& mark = engine.scene().createObject("area");
  mark.transform().setPosition({0, 0, -30});
  auto& area = mark.addComponent<Area>();
  area.goalkeeper = keeper;
  run(1);
  keeper->state = GoalKeeper::State::STOLE_BALL;
  keeper->transform().setPosition({0, 0, -26});  // 4 units out: fine
  run(1);
  EXPECT_EQ(keeper->state, GoalKeeper::State::STOLE_BALL);
  keeper->transform().setPosition({0, 0, -24});
  anim.play("gk_clear_left_up");
  run(30);
  EXPECT_EQ(keeper->state, GoalKeeper::State::STOLE_BALL);  // diving
  run(40);                                                  // the dive clip has ended
  EXPECT_EQ(keeper->state, GoalKeeper::State::GO_ORIGIN_GOALKEEPER);
  // With the ball in its hands out there it stays to throw: sent back, it would let the ball go
  // and catch it again step after step.
  ASSERT_NE(keeper->Ball, nullptr);
  keeper->Ball->owner = &keeper->gameObject();
  keeper->state = GoalKeeper::State::GET_BALL_DOWN;
  run(1);
  EXPECT_NE(keeper->state, GoalKeeper::State::GO_ORIGIN_GOALKEEPER);
  EXPECT_EQ(keeper->Ball->owner, &keeper->gameObject());
}

// Online, what this machine's person touches must reach the other machine, and only input
// names travel: the side-1 widgets press person 1's names and the ball reads no widget.
using OnlineControls = MatchFixture;
TEST_F(OnlineControls, TheTouchButtonsPressPersonOnesNamesAndTheBallReadsNoWidget) {
  engine.scene().createObject("GlobalObject").addComponent<GlobalControl>().online = true;
  loadMatch();
  Ball* ball = engine.scene().findObjectOfType<Ball>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->variableJoystick1, nullptr);
  EXPECT_EQ(ball->variableJoystick2, nullptr);
  const auto* touch = engine.scene().findObjectOfType<TouchControls>();
  ASSERT_NE(touch, nullptr);
  GameObject* shoot = nullptr;
  GameObject* pass = nullptr;
  // Hidden objects are out of reach of a search by name, so the two buttons are picked from the
  // widget list.
  for (GameObject* w : touch->widgets) {
    if (w->name() == "Side 1 Shoot") shoot = w;
    if (w->name() == "Side 1 Pass") pass = w;
  }
  ASSERT_TRUE(shoot && pass);
  shoot->setActive(true);
  pass->setActive(true);
  shoot->getComponent<Button>()->onPress();
  pass->getComponent<Button>()->onPress();
  run(1);
  EXPECT_TRUE(engine.input().getKey("joystick button 10"));
  EXPECT_TRUE(engine.input().getKey("joystick button 11"));
  // Only the shoot button gets a release. The pass name must come up by itself within the three
  // frames, since a pass press counts as a tap.
  shoot->getComponent<Button>()->onRelease();
  run(3);
  EXPECT_FALSE(engine.input().getKey("joystick button 10"));
  EXPECT_FALSE(engine.input().getKey("joystick button 11"));  // a tap
  // Side 2's widgets are the other machine's: never shown here.
  for (const GameObject* w : touch->widgets) EXPECT_EQ(w->name().rfind("Side 2", 0), std::string::npos) << w->name();
}

}  // namespace
}  // namespace pa::test
