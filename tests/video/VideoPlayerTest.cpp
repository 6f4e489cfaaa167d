/*
 * Tests video playback end to end: a short clip is encoded to a temporary file, played by a
 * component on a scene object, and checked by reading pixels of the material's texture. Each
 * picture has its own flat colour, so a decoded pixel can be mapped back to a picture number. Time
 * moves only through explicit engine ticks, which makes the expected picture a matter of
 * arithmetic. A second test covers a clip path that can't be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/video/VideoEncoder.h"
#include "platform/video/VideoPlayer.h"

namespace pa::test {
namespace {

// A clip the test makes: 10 pictures at 10 per second, each one flat colour, so the texture
// tells which picture is showing.
constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kPictures = 10;
constexpr int kFps = 10;

vec3 colourOf(int picture) {
  // Red steps up, green steps down, blue marks the odd ones: every picture differs by ~25 levels.
  return {picture / 9.0f, 1.0f - picture / 9.0f, picture % 2 ? 0.8f : 0.2f};
}

// The process id and codec in the name keep parallel runs and the two parameter values from
// overwriting each other's clip. The caller deletes the file. Failures use EXPECT because a fatal
// ASSERT can't be used in a function that returns a value.
std::string makeClip(bool h264) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("pa_clip_" + std::to_string(::getpid()) + (h264 ? "_h264" : "_mpeg4") + ".mp4");
  VideoEncoder enc;
  VideoEncoderOptions o;
  o.width = kW;
  o.height = kH;
  o.fps = kFps;
  o.crf = 10;
  o.bitRate = 2'000'000;
  o.preferH264 = h264;
  std::string error;
  EXPECT_TRUE(enc.open(path.string(), o, error)) << error;
  std::vector<std::uint8_t> rgba(kW * kH * 4);
  for (int p = 0; p < kPictures; ++p) {
    const vec3 c = colourOf(p);
    for (int i = 0; i < kW * kH; ++i) {
      rgba[i * 4 + 0] = static_cast<std::uint8_t>(c.x * 255.0f);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(c.y * 255.0f);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(c.z * 255.0f);
      rgba[i * 4 + 3] = 255;
    }
    EXPECT_TRUE(enc.add(rgba, error)) << error;
  }
  EXPECT_TRUE(enc.finish(error)) << error;
  return path.string();
}

// Which picture the texture's centre shows, or -1 when none is close.
int pictureShown(const Texture& t) {
  // Four bytes per pixel, rows top to bottom: for 64x48 the centre is (24 * 64 + 32) * 4 = byte
  // 6272.
  const std::uint8_t* px = &t.rgba[((t.height / 2) * t.width + t.width / 2) * 4];
  for (int p = 0; p < kPictures; ++p) {
    const vec3 c = colourOf(p) * 255.0f;
    // Neighbouring pictures differ by about 28 levels in red and in green, so windows of 10 either
    // side can't overlap and at most one picture matches. The slack absorbs codec loss and
    // makeClip's truncation to whole levels.
    if (std::abs(px[0] - c.x) < 10 && std::abs(px[1] - c.y) < 10 && std::abs(px[2] - c.z) < 14) return p;
  }
  return -1;
}

class VideoPlayerTest : public testing::TestWithParam<bool> {};

TEST_P(VideoPlayerTest, AGeneratedClipPlaysIntoTheMaterialsTextureOnTheGameClockAndLoops) {
  const std::string clip = makeClip(GetParam());
  Engine engine;
  engine.log().setEcho(false);
  VideoPlayer* player = nullptr;
  std::shared_ptr<Material> material;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& screen = s.createObject("screen");
    auto& r = screen.addComponent<MeshRenderer>();
    r.primitive = PrimitiveType::Quad;
    material = r.material;
    player = &screen.addComponent<VideoPlayer>();
    player->clip = std::make_shared<VideoClip>(VideoClip{clip});
    player->playOnAwake = false;
  });
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(material->getTexture("_MainTex"), nullptr) << "nothing before play";
  player->play();
  // Checked with no tick after play(), so the texture must be there as soon as it returns. ASSERT,
  // since the next line dereferences it.
  ASSERT_NE(material->getTexture("_MainTex"), nullptr);
  // This reference is held through all later ticks, so the checks need the player to update this
  // same Texture in place.
  const Texture& tex = *material->getTexture("_MainTex");
  EXPECT_EQ(tex.width, kW);
  EXPECT_EQ(tex.height, kH);
  // Picture n is due at n / 10 s; sampled a little after.
  struct Sample {
    float at;
    int picture;
  };
  // Times must ascend, as the clock below only runs forward. The clip lasts 1 s, so 1.25 s is 0.25
  // s into the second pass: picture 2.
  const Sample samples[] = {{0.05f, 0}, {0.35f, 3}, {0.95f, 9}, {1.25f, 2}, {1.55f, 5}};
  float now = 0.0f;
  for (const Sample& s : samples) {
    while (now < s.at) {
      engine.tick(1.0f / 60.0f);
      now += 1.0f / 60.0f;
    }
    EXPECT_EQ(pictureShown(tex), s.picture) << "at " << s.at;
  }
  EXPECT_EQ(player->loopsCompleted(), 1);
  // Paused by the time scale: the picture stands.
  engine.time().setTimeScale(0.0f);
  const std::uint64_t version = tex.version;
  // Thirty ticks are half a second, five pictures' worth if the clip were still running.
  for (int i = 0; i < 30; ++i) engine.tick(1.0f / 60.0f);
  EXPECT_EQ(tex.version, version);
  std::filesystem::remove(clip);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoPlayerTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "H264" : "Mpeg4"; });

TEST(VideoPlayerErrors, AMissingClipIsLoggedOnceAndLeavesTheSurfaceAlone) {
  Engine engine;
  engine.log().setEcho(false);
  VideoPlayer* player = nullptr;
  std::shared_ptr<Material> material;
  engine.loadSceneNow([&](Scene& s) {
    GameObject& screen = s.createObject("screen");
    material = screen.addComponent<MeshRenderer>().material;
    player = &screen.addComponent<VideoPlayer>();
    player->clip = std::make_shared<VideoClip>(VideoClip{"/nonexistent/attract.mp4"});
  });
  // Ticks come before and after the scene's start, then an explicit play(): together they may log
  // the failure only once.
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  player->play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(material->getTexture("_MainTex"), nullptr);
  int lines = 0;
  for (const auto& l : engine.log().lines()) lines += l.find("attract.mp4") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace pa::test
