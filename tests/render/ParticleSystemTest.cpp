#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ParticleFixture : testing::Test {
  Engine engine{5};
  ParticleSystem* fx = nullptr;

  void build(bool looping) {
    engine.log().setEcho(false);
    engine.loadSceneNow([&](Scene& s) {
      fx = &s.createObject("dust").addComponent<ParticleSystem>();
      fx->emissionRate = 30.0f;
      fx->lifetime = 0.5f;
      fx->looping = looping;
      fx->duration = 1.0f;
    });
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.tick(kFrame);
  }
};

// A running emitter holds about rate x lifetime particles; a one-second effect stops after
// its second and its particles live out their half second.
TEST_F(ParticleFixture, EmitsAtItsRateAndParticlesLiveTheirLifetime) {
  build(false);
  run(0.9f);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_NEAR(static_cast<float>(fx->particles().size()), 15.0f, 2.0f);
  run(0.2f);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(fx->particles().empty());
  run(0.5f);
  EXPECT_TRUE(fx->particles().empty());
}

// With no picture drawn nothing is emitted, but the effect keeps its time as on screen.
TEST_F(ParticleFixture, ARunWithoutPicturesEmitsNothingAndKeepsTheEffectsTime) {
  engine.setPicturesDrawn(false);
  build(false);
  fx->burst = 10;
  fx->play();
  run(0.9f);
  EXPECT_TRUE(fx->particles().empty());
  EXPECT_TRUE(fx->isPlaying());
  run(0.2f);
  EXPECT_FALSE(fx->isPlaying());
}

// Particles draw their own numbers: the game's sequence is the same with or without them.
TEST_F(ParticleFixture, ParticlesLeaveTheGamesRandomNumbersAlone) {
  build(true);
  run(1.0f);
  ASSERT_FALSE(fx->particles().empty());
  Random fresh(5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine.random().value(), fresh.value());
}

}  // namespace
}  // namespace pa
