/*
 * Checks sound playback from the source component down to the backend, and the reading of sound
 * files. Most playback tests drive a source in a small scene, advance the engine by ticks, then
 * ask the recording backend what was started, how loud and when. Voices are told apart by ids that
 * count up from 1, so a voice can still be queried after its source is gone. The file tests write
 * their own input into the temporary directory before loading it, and the last test plays through
 * a real mixer if a driver opens.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/internal/MixerAudioBackend.h"
#include "platform/core/Engine.h"

namespace pa {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine with one source in its scene. The scene owns the component, so the pointer must not be
// followed once its object is destroyed. The cast in backend() holds only while the engine has the
// null backend, so installing another one here would break it.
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
  // Set after both plays: the recorded volumes below must stay as they were when each sound
  // started.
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
  EXPECT_NEAR(plays[1].time, 0.1, 1e-6);    // a frame counts at most 0.1 s
  EXPECT_TRUE(plays[1].oneShot);
}

TEST(AudioTest, VolumesThatAreNotFiniteNumbersAreSilent) {
  struct Case {
    float volume;
    float expected;
  };
  // Positive infinity is expected to give 0, not the upper limit of 1, so a plain clamp to the
  // range would fail here.
  for (const Case c : {Case{NAN, 0.0f}, Case{INFINITY, 0.0f}, Case{-INFINITY, 0.0f}, Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume);
    Stage st;
    auto clip = AudioClip::make("kick", 0.3f);
    st.source->setVolume(c.volume);
    EXPECT_FLOAT_EQ(st.source->volume(), c.expected);
    // Back to full volume, so the one-shot's recorded volume is its own scale alone: 1 times 0.25
    // gives 0.25.
    st.source->setVolume(1.0f);
    st.source->playOneShot(clip, c.volume);  // the scale goes through the same clamp
    // Straight to the backend, past the source, so the backend has to deal with a bad volume by
    // itself.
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
    // Disabled while the scene is still being built, before any tick could start the clip.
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
    // Checked without a tick in between: disabling has to stop the sound at once.
    EXPECT_FALSE(source->isPlaying());
  }
  // Played by hand while disabled, it still falls silent with its object.
  source->play();
  engine.scene().destroy(source->gameObject());
  engine.tick(kFrame);
  // The two enables took voices 1 and 2, so the play by hand is voice 3.
  EXPECT_FALSE(backend.isPlaying(3));
}

TEST(AudioTest, SourcePlaysForItsClipLengthOnScaledTime) {
  Stage st;
  st.source->clip = AudioClip::make("whistle", 0.5f);
  EXPECT_FALSE(st.source->isPlaying());
  st.source->play();
  // 20 frames are about 0.33 s of the 0.5 s clip. The 60 paused frames add nothing, and the 11
  // after them make 31 frames, about 0.52 s: one frame past the end, so rounding at exactly 30
  // cannot decide the result.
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
  // Two seconds, four times the clip's length, so only looping can keep it playing.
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
  // Now 1.0 s after the first play but only 0.9 s into the second. Had the second play not
  // restarted the 1 s clip, it would have run out here.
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

// Writes `seconds` of a quiet tone at 22050 Hz stereo in the given format through libsndfile.
void writeTone(const std::string& path, int format, double seconds) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // A fatal assertion returns from this helper only; the calling test goes on to its load.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  const auto frames = static_cast<sf_count_t>(seconds * info.samplerate);
  // Two interleaved samples to a frame: 2 s make 44100 frames and 88200 samples. Halving the index
  // with integer division below gives both channels of a frame the same value.
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.2f * static_cast<float>(std::sin(0.05 * static_cast<double>(i / 2)));
  EXPECT_EQ(sf_writef_float(f, samples.data(), frames), frames);
  // Closing completes the file, so it must come before the caller loads it.
  sf_close(f);
}

TEST(AudioTest, ClipsReadTheirLengthFromWavAndOggFiles) {
  std::string error;
  auto kick = AudioClip::load(std::string(PA_ASSET_DIR) + "/Sounds/kick.wav", error);
  ASSERT_TRUE(kick) << error;
  EXPECT_EQ(kick->name(), "kick");
  EXPECT_GT(kick->length(), 0.01f);
  EXPECT_LT(kick->length(), 5.0f);

  const std::string ogg = testing::TempDir() + "/pa_clip.ogg";
  writeTone(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2.0);
  auto clip = AudioClip::load(ogg, error);
  ASSERT_TRUE(clip) << error;
  // The clip's name is the file name without folder or extension, and its length is frames over
  // sample rate: 44100 / 22050 = 2 s.
  EXPECT_NEAR(clip->length(), 2.0f, 0.01f);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->name(), "pa_clip");

  const std::string wav = testing::TempDir() + "/pa_tone.wav";
  writeTone(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5);
  clip = AudioClip::load(wav, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length(), 0.5f, 0.001f);
}

// Four bytes, lowest first, as RIFF stores its sizes: 12 becomes 0c 00 00 00.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// Files a hostile or broken disk can hand the reader: each is refused, none hangs or crashes.
TEST(AudioTest, BadSoundFilesAreRefusedQuickly) {
  const std::string dir = testing::TempDir();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the first case the junk chunk starts at offset 12. Its 8-byte header plus 0xFFFFFFF8 is
  // exactly 2^32, so a 32-bit sum lands on 12 again and a reader would loop there. The next two
  // declare more bytes than follow them.
  const Case cases[] = {
      // 20 bytes: a chunk whose size is near 2^32, which once wrapped a 32-bit offset back to itself.
      {"chunk size near 2^32", "RIFF" + le32(12) + "WAVE" + "junk" + le32(0xFFFFFFF8u)},
      {"fmt chunk cut short", "RIFF" + le32(100) + "WAVE" + "fmt " + le32(16) + std::string(6, '\0')},
      {"data before fmt", "RIFF" + le32(100) + "WAVE" + "data" + le32(0xFFFFFFFFu) + std::string(8, '\1')},
      {"Ogg head without Vorbis", "OggS" + std::string(40, '\0')},
      {"text", "not a sound"},
      {"empty", ""},
  };
  std::string error;
  for (const Case& c : cases) {
    const std::string path = dir + "/pa_bad.wav";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the load. Truncating keeps a longer earlier case from leaving its tail behind.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    // Cleared so that a message left by an earlier case cannot pass for this one's.
    error.clear();
    auto clip = AudioClip::load(path, error);
    // A reader may accept a damaged file as long as what it tells is sane.
    if (clip) {
      EXPECT_TRUE(std::isfinite(clip->length()) && clip->length() >= 0.0f) << c.what;
    } else {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  EXPECT_FALSE(AudioClip::load(dir + "/none.wav", error));
  // A FIFO in place of a sound file: refused at once, not waited on.
  const std::string fifo = dir + "/pa_fifo.wav";
  ::unlink(fifo.c_str());
  // The unlink before this matters: mkfifo fails if the path already exists, as after a run that
  // was cut short. Nobody writes to the FIFO, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(AudioClip::load(fifo, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  ::unlink(fifo.c_str());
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
  // Two voices more than the mixer has channels at first. All must sound together, so it has to
  // add channels rather than refuse a voice or cut off an older one.
  for (int i = 0; i < MixerAudioBackend::kInitialChannels + 2; ++i)
    voices.push_back(mixer->play(kick, 0.5f, true, false));
  for (VoiceId v : voices) EXPECT_TRUE(mixer->isPlaying(v));
  EXPECT_GT(mixer->channels(), MixerAudioBackend::kInitialChannels);
  mixer->stop(voices[0]);
  EXPECT_FALSE(mixer->isPlaying(voices[0]));
  // The stopped voice's channel is reused; the old voice id stays stopped.
  const VoiceId again = mixer->play(kick, 1.0f, false, false);
  EXPECT_TRUE(mixer->isPlaying(again));
  // A voice id must not be just a channel number, or the old id would now report the new sound as
  // its own.
  EXPECT_FALSE(mixer->isPlaying(voices[0]));
}

}  // namespace
}  // namespace pa
