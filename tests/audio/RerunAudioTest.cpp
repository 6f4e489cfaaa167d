// The audio a rollback match plays through: ticks played again start no one-shot, and a
// lasting sound of ticks taken back is picked up by the same clip started again, or stopped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/RerunAudio.h"
#include "platform/core/Engine.h"

namespace pa {
namespace {

// Runs `played` in a tick played again.
class Again : public EngineSystem {
 public:
  std::function<void()> played;
  void rerunFrame() override {
    if (played) played();
  }
};

TEST(RerunAudioTest, TicksPlayedAgainStartNoOneShotAndLeaveNoLastingSoundTheMatchNoLongerHas) {
  Engine e;
  auto null = std::make_shared<NullAudioBackend>(e.time());
  RerunAudio audio(e, null);
  auto tap = AudioClip::make("tap", 0.1f), hum = AudioClip::make("hum", 5.0f), horn = AudioClip::make("horn", 5.0f);
  audio.setTick(1);
  const VoiceId humming = audio.play(hum, 1.0f, true, false);
  EXPECT_NE(audio.play(tap, 1.0f, false, true), 0u);
  audio.setTick(2);
  const VoiceId blowing = audio.play(horn, 1.0f, false, false);
  ASSERT_EQ(null->plays().size(), 3u);

  // Back to tick 0: ticks 1 and 2 are played again; this time the hum starts and the horn not.
  audio.rewind(0);
  auto again = std::make_shared<Again>();
  VoiceId tapAgain = 99, humAgain = 0;
  again->played = [&] {
    audio.setTick(1);
    tapAgain = audio.play(tap, 1.0f, false, true);
    humAgain = audio.play(hum, 0.5f, true, false);
  };
  e.addSystem(again);
  e.rerun([] {}, 1);
  e.tick(1.0f / 60.0f);
  audio.settle();
  EXPECT_EQ(tapAgain, 0u) << "no one-shot twice";
  EXPECT_EQ(humAgain, humming) << "the hum that went on is the one the tick starts";
  EXPECT_EQ(null->plays().size(), 3u) << "nothing started anew";
  EXPECT_TRUE(null->isPlaying(humming));
  EXPECT_FALSE(null->isPlaying(blowing)) << "the horn of the taken-back tick is stopped";

  // A new tick's one-shot sounds; a sure tick's sounds, and those of the tick gone back to,
  // are not taken back.
  audio.setTick(3);
  EXPECT_NE(audio.play(tap, 1.0f, false, true), 0u);
  const VoiceId sure = audio.play(horn, 1.0f, false, false);
  audio.confirm(3);
  audio.rewind(2);
  audio.settle();
  EXPECT_TRUE(null->isPlaying(humming));
  EXPECT_TRUE(null->isPlaying(sure));
  audio.setTick(4);
  const VoiceId kept = audio.play(hum, 1.0f, true, false);
  audio.rewind(4);
  audio.settle();
  EXPECT_TRUE(null->isPlaying(kept));
  EXPECT_EQ(audio.muted(), 1);
}

}  // namespace
}  // namespace pa
