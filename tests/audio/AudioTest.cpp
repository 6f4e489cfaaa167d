#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Stage {
  Engine engine;
  AudioSource* source = nullptr;
  Stage() {
    engine.loadSceneNow([&](Scene& s) { source = &s.createObject("speaker").addComponent<AudioSource>(); });
  }
  NullAudioBackend& backend() { return static_cast<NullAudioBackend&>(audioBackend(engine)); }
};

TEST(AudioTest, NullBackendRecordsEveryPlayWithItsVolumeAndTime) {
  Stage st;
  auto kick = AudioClip::make("kick", 0.3f);
  auto roar = AudioClip::make("goal_tlum", 2.0f);
  st.source->clip = kick;
  st.source->setVolume(40.0f / 30.0f);  // a hard impact: clamped to 1
  EXPECT_FLOAT_EQ(st.source->volume(), 1.0f);
  st.source->play();
  st.engine.tick(0.5f);
  st.source->setVolume(0.5f);
  st.source->playOneShot(roar, 0.7f);
  st.source->setVolume(-2.0f);
  EXPECT_FLOAT_EQ(st.source->volume(), 0.0f);

  const auto& plays = st.backend().plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "kick");
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
  EXPECT_DOUBLE_EQ(plays[0].time, 0.0);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_EQ(plays[1].clip, "goal_tlum");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.35f);  // the source's volume times the one-shot's
  EXPECT_NEAR(plays[1].time, 0.1, 1e-6);   // a frame counts at most 0.1 s
  EXPECT_TRUE(plays[1].oneShot);
}

TEST(AudioTest, VolumesThatAreNotFiniteNumbersAreSilent) {
  struct Case {
    float volume;
    float expected;
  };
  for (const Case c : {Case{NAN, 0.0f}, Case{INFINITY, 0.0f}, Case{-INFINITY, 0.0f}, Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume);
    Stage st;
    auto clip = AudioClip::make("kick", 0.3f);
    st.source->setVolume(c.volume);
    EXPECT_FLOAT_EQ(st.source->volume(), c.expected);
    st.source->setVolume(1.0f);
    st.source->playOneShot(clip, c.volume);  // the scale goes through the same clamp
    st.backend().play(clip, c.volume, false, false);
    ASSERT_EQ(st.backend().plays().size(), 2u);
    for (const auto& p : st.backend().plays()) EXPECT_FLOAT_EQ(p.volume, c.expected);
  }
}

TEST(AudioTest, PlayOnAwakeSoundsOnEveryEnableAndNeverWhileDisabled) {
  Engine engine;
  AudioSource* source = nullptr;
  engine.loadSceneNow([&](Scene& s) {
    source = &s.createObject("speaker").addComponent<AudioSource>();
    source->clip = AudioClip::make("crowd", 10.0f);
    source->playOnAwake = true;
    source->setEnabled(false);
  });
  auto& backend = static_cast<NullAudioBackend&>(audioBackend(engine));
  engine.tick(kFrame);
  EXPECT_EQ(backend.count("crowd"), 0);
  for (int expected : {1, 2}) {
    source->setEnabled(true);
    engine.tick(kFrame);
    EXPECT_EQ(backend.count("crowd"), expected);
    EXPECT_TRUE(source->isPlaying());
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
  }
  // Played by hand while disabled, it still falls silent with its object.
  source->play();
  engine.scene().destroy(source->gameObject());
  engine.tick(kFrame);
  EXPECT_FALSE(backend.isPlaying(3));
}

TEST(AudioTest, SourcePlaysForItsClipLengthOnScaledTime) {
  Stage st;
  st.source->clip = AudioClip::make("whistle", 0.5f);
  EXPECT_FALSE(st.source->isPlaying());
  st.source->play();
  for (int i = 0; i < 20; ++i) st.engine.tick(kFrame);
  EXPECT_TRUE(st.source->isPlaying());
  st.engine.time().setTimeScale(0.0f);  // paused: the clip does not run out
  for (int i = 0; i < 60; ++i) st.engine.tick(kFrame);
  EXPECT_TRUE(st.source->isPlaying());
  st.engine.time().setTimeScale(1.0f);
  for (int i = 0; i < 11; ++i) st.engine.tick(kFrame);
  EXPECT_FALSE(st.source->isPlaying());

  st.source->loop = true;
  st.source->play();
  for (int i = 0; i < 120; ++i) st.engine.tick(kFrame);
  EXPECT_TRUE(st.source->isPlaying());
  st.source->stop();
  EXPECT_FALSE(st.source->isPlaying());
}

TEST(AudioTest, OneShotsDoNotCountAsTheSourcePlayingAndPlayRestarts) {
  Stage st;
  st.source->playOneShot(AudioClip::make("coin", 1.0f));
  EXPECT_FALSE(st.source->isPlaying());
  st.source->clip = AudioClip::make("crowd", 1.0f);
  st.source->play();
  st.engine.tick(0.1f);
  st.source->play();  // from the beginning again
  for (int i = 0; i < 9; ++i) st.engine.tick(0.1f);
  EXPECT_TRUE(st.source->isPlaying());
  EXPECT_EQ(st.backend().count("crowd"), 2);
}

TEST(AudioTest, DestroyingTheSourceSilencesIt) {
  Stage st;
  st.source->clip = AudioClip::make("crowd", 10.0f);
  st.source->play();
  st.engine.scene().destroy(st.source->gameObject());
  st.engine.tick(kFrame);
  // Voice 1 is the only one the backend started.
  EXPECT_FALSE(st.backend().isPlaying(1));
}

TEST(AudioTest, ClipsReadTheirLengthFromWavAndOggHeaders) {
  std::string error;
  auto kick = AudioClip::load(std::string(PA_ASSET_DIR) + "/Sounds/kick.wav", error);
  ASSERT_TRUE(kick) << error;
  EXPECT_EQ(kick->name(), "kick");
  EXPECT_GT(kick->length(), 0.01f);
  EXPECT_LT(kick->length(), 5.0f);

  // A minimal Ogg Vorbis head: 44100 Hz stereo, last page at granule 88200 (2 s).
  std::string ogg(27, '\0');
  ogg.replace(0, 4, "OggS");
  ogg[26] = 1;        // one segment
  ogg.push_back(30);  // of 30 bytes
  std::string id(30, '\0');
  id[0] = 1;
  id.replace(1, 6, "vorbis");
  id[11] = 2;
  const unsigned rate = 44100;
  for (int i = 0; i < 4; ++i) id[12 + i] = static_cast<char>((rate >> (8 * i)) & 0xff);
  ogg += id;
  std::string last(27, '\0');
  last.replace(0, 4, "OggS");
  const unsigned granule = 88200;
  for (int i = 0; i < 4; ++i) last[6 + i] = static_cast<char>((granule >> (8 * i)) & 0xff);
  ogg += last;
  // A last page on which no packet ends has granule -1: the page before it gives the length.
  std::string open(27, '\0');
  open.replace(0, 4, "OggS");
  for (int i = 6; i < 14; ++i) open[i] = static_cast<char>(0xff);
  ogg += open;
  const std::string path = testing::TempDir() + "/pa_clip.ogg";
  std::ofstream(path, std::ios::binary) << ogg;
  auto clip = AudioClip::load(path, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(clip->channels(), 2);

  const std::string junk = testing::TempDir() + "/pa_clip.wav";
  std::ofstream(junk, std::ios::binary) << "not a sound";
  EXPECT_FALSE(AudioClip::load(junk, error));
  EXPECT_FALSE(AudioClip::load(testing::TempDir() + "/none.wav", error));
}

TEST(AudioTest, HeadlessInstallGivesTheNullBackendAndTheMixerPlaysOnTheDummyDevice) {
  Engine engine;
  EXPECT_FALSE(installAudio(engine, true).real());
  // Tests run with SDL_AUDIODRIVER=dummy; without any driver there is nothing to check.
  std::string error;
  auto mixer = MixerAudioBackend::open(error);
  if (!mixer) GTEST_SKIP() << "no audio driver: " << error;
  std::shared_ptr<const AudioClip> kick = AudioClip::load(std::string(PA_ASSET_DIR) + "/Sounds/kick.wav", error);
  ASSERT_TRUE(kick) << error;
  std::vector<VoiceId> voices;
  for (int i = 0; i < MixerAudioBackend::kInitialChannels + 2; ++i) voices.push_back(mixer->play(kick, 0.5f, true, false));
  for (VoiceId v : voices) EXPECT_TRUE(mixer->isPlaying(v));
  EXPECT_GT(mixer->channels(), MixerAudioBackend::kInitialChannels);
  mixer->stop(voices[0]);
  EXPECT_FALSE(mixer->isPlaying(voices[0]));
  // The stopped voice's channel is reused; the old voice id stays stopped.
  const VoiceId again = mixer->play(kick, 1.0f, false, false);
  EXPECT_TRUE(mixer->isPlaying(again));
  EXPECT_FALSE(mixer->isPlaying(voices[0]));
}

}  // namespace
}  // namespace pa
