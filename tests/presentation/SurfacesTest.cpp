/*
 * Checks scene behaviours that answer an event: a wall that kicks or knocks when a ball hits it,
 * an effect that flashes when another object is shown, and a pause button with its sign. Each test
 * builds its scene in a load callback, ticks the engine and reads the objects' state. The wall
 * tests share a fixture whose throwAt loads a new scene and repoints the fields, so values from
 * one throw must be read before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/PauseResumeHUD.h"
#include "physics/PhysicsFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "presentation/MaterialSound.h"
#include "presentation/Nitroactive.h"
#include "presentation/PauseSign.h"
#include "presentation/SpringCollider.h"

namespace pa::test {
namespace {

// A wall across +z whose forward axis points out of the pitch (+z), and a ball thrown at it.
struct WallFixture : testing::Test {
  Engine engine;
  Rigidbody* body = nullptr;
  GameObject* wall = nullptr;
  AudioSource* source = nullptr;

  void throwAt(float speed, bool spring) {
    engine.log().setEcho(false);
    engine.loadSceneNow([&](Scene& s) {
      wall = &object(s, "wall", {0, 1, 3});
      wall->addComponent<BoxCollider>(vec3(6, 2, 0.3f));
      if (spring) wall->addComponent<SpringCollider>();
      source = &wall->addComponent<AudioSource>();
      auto& knock = wall->addComponent<MaterialSound>();
      knock.clip = AudioClip::make("knock", 0.3f);
      knock.source = source;
      body = &ball(s, "ball", {0, 1, 0}, 0.25f);
      body->gameObject().setTag("Ball");
      body->setMass(6.0f);
      // Ball and wall centre are both at height 1, so without gravity the ball flies straight to
      // the near face at z = 3 - 0.15 = 2.85.
      body->setUseGravity(false);
      body->setVelocity({0, 0, speed});
    });
  }
  // The cast holds only while the engine runs on the null backend.
  NullAudioBackend& sounds() { return static_cast<NullAudioBackend&>(audioBackend(engine)); }
};

TEST_F(WallFixture, ASpringySurfaceKicksTheBallBackWithAFixedImpulseHoweverFastItCame) {
  for (float speed : {2.0f, 12.0f}) {
    SCOPED_TRACE(speed);
    throwAt(speed, false);
    for (int i = 0; i < 100; ++i) engine.tick(kStep);
    // Kept as a number because the next throwAt replaces body. Subtracting this ordinary bounce
    // leaves the spring's share alone.
    const float plain = body->velocity().z;
    throwAt(speed, true);
    for (int i = 0; i < 100; ++i) engine.tick(kStep);
    // -25 along forward on a mass of 6: 4.17 units a second more toward the pitch.
    EXPECT_NEAR(body->velocity().z - plain, -25.0f / 6.0f, 0.3f);
  }
}

TEST_F(WallFixture, OnlyAHardHitMakesTheSurfaceKnock) {
  struct Case {
    float speed;
    int knocks;
  };
  // 2.0 stays silent and 2.3 knocks, so the limit is pinned between them.
  for (const Case c : {Case{1.9f, 0}, Case{2.0f, 0}, Case{2.3f, 1}, Case{15.0f, 1}}) {
    SCOPED_TRACE(c.speed);
    throwAt(c.speed, false);
    sounds().clear();
    for (int i = 0; i < 150; ++i) engine.tick(kStep);
    EXPECT_EQ(sounds().count("knock"), c.knocks);
    // The source is built without a clip, so one found here was set by a knock.
    EXPECT_EQ(source->clip != nullptr, c.knocks > 0);
  }
}

TEST(NitroactiveTest, EachShowingOfTheTurboFlashesTheEffectForThreeSeconds) {
  Engine engine;
  GameObject* turbo = nullptr;
  GameObject* flash = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    turbo = &s.createObject("turbo");
    turbo->setActive(false);
    flash = &s.createObject("flash");
    auto& n = s.createObject("nitro").addComponent<Nitroactive>();
    n.nitroactive = turbo;
    n.itself = flash;
  });
  constexpr float kFrame = 1.0f / 60.0f;
  engine.tick(kFrame);
  // The flash was created active; the first frame must hide it.
  EXPECT_FALSE(flash->activeSelf());
  turbo->setActive(true);
  engine.tick(kFrame);
  EXPECT_TRUE(flash->activeSelf());
  for (int i = 0; i < 30; ++i) engine.tick(kFrame);
  turbo->setActive(false);  // the turbo ends sooner; the flash runs its 3 s
  // 30 + 140 = 170 frames, or 2.83 s, leave the flash on; 12 more make 3.03 s and it is gone.
  for (int i = 0; i < 140; ++i) engine.tick(kFrame);
  EXPECT_TRUE(flash->activeSelf());
  for (int i = 0; i < 12; ++i) engine.tick(kFrame);
  EXPECT_FALSE(flash->activeSelf());
  turbo->setActive(true);  // shown again: a new flash
  engine.tick(kFrame);
  EXPECT_TRUE(flash->activeSelf());
}

TEST(PauseTest, ThePausedButtonShowsTheContinuePictureAndThePictureSaysPaused) {
  Engine engine;
  PauseResumeHUD* hud = nullptr;
  Image* img = nullptr;
  GameObject* sign = nullptr;
  // Two separate sprites, since the checks below compare pointers, not pictures.
  auto pause = std::make_shared<Sprite>(Sprite{"pause", std::make_shared<Texture>(), {}});
  auto cont = std::make_shared<Sprite>(Sprite{"continue", std::make_shared<Texture>(), {}});
  engine.loadSceneNow([&](Scene& s) {
    GameObject& b = s.createObject("Pause");
    img = &b.addComponent<Image>();
    img->sprite = pause;
    hud = &b.addComponent<PauseResumeHUD>();
    hud->pauseSprite = pause;
    hud->continueSprite = cont;
    sign = &s.createObject("Paused");
    sign->setActive(false);
    auto& p = b.addComponent<PauseSign>();
    p.hud = hud;
    p.sign = sign;
  });
  engine.tick(1.0f / 60.0f);
  hud->OnClick();
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(img->sprite, cont);
  EXPECT_TRUE(sign->activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  // This click comes while the time scale is 0, so resuming must work with game time stopped.
  hud->OnClick();
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(img->sprite, pause);
  EXPECT_FALSE(sign->activeSelf());
}

}  // namespace
}  // namespace pa::test
