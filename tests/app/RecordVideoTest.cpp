// --record-video end to end: the real executable records a short headless match, and the file
// is read back with libavformat (what any player sees) and decoded to look at its picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/render/ImageIO.h"
#include "platform/video/VideoDecoder.h"

namespace pa {
namespace {

struct GameRun {
  int code = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `prefix` runs before the game in the same shell (limits, traps).
GameRun runGame(const test::TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const std::string errFile = (dir.path / "stderr.txt").string();
  const std::string cmd = "sh -c \"" + prefix + "exec " + PA_BINARY + " " + args + "\" 2>" + errFile;
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (p && fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = p ? pclose(p) : -1;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = slurp(errFile);
  return r;
}

struct Probe {
  int width = 0;
  int height = 0;
  AVRational rate{0, 1};
  AVCodecID codec = AV_CODEC_ID_NONE;
  std::int64_t packets = 0;
  double seconds = 0.0;
};

Probe probe(const std::string& path) {
  Probe p;
  AVFormatContext* f = nullptr;
  if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) < 0) return p;
  if (avformat_find_stream_info(f, nullptr) >= 0) {
    const int s = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s >= 0) {
      const AVStream* st = f->streams[s];
      p.width = st->codecpar->width;
      p.height = st->codecpar->height;
      p.rate = st->avg_frame_rate;
      p.codec = st->codecpar->codec_id;
      p.seconds = static_cast<double>(f->duration) / AV_TIME_BASE;
      AVPacket* pkt = av_packet_alloc();
      while (av_read_frame(f, pkt) >= 0) {
        if (pkt->stream_index == s) ++p.packets;
        av_packet_unref(pkt);
      }
      av_packet_free(&pkt);
    }
  }
  avformat_close_input(&f);
  return p;
}

// The share of a picture's pixels that are clearly green (the pitch).
double greenShare(const std::vector<std::uint8_t>& rgba) {
  std::size_t green = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i + 1] > rgba[i] + 20 && rgba[i + 1] > rgba[i + 2] + 20) ++green;
  }
  return static_cast<double>(green) / static_cast<double>(rgba.size() / 4);
}

// The share of pixels where two RGBA pictures of one size differ by more than `by` in a channel.
double differingShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int by) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > by) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

constexpr int kSeconds = 3;
const std::string kMatch = "--headless --scene 2 --autoplay --seed 5 --events --seconds " + std::to_string(kSeconds);

TEST(RecordVideoTest, AHeadlessMatchBecomesASixtyFrameASecondVideoOfThePitch) {
  test::TempDir dir("pa-video");
  const std::string video = (dir.path / "goal.mp4").string();
  const GameRun recorded =
      runGame(dir, kMatch + " --data-dir " + (dir.path / "a").string() + " --record-video " + video);
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  // One progress line, rewritten in place, ending with the whole count.
  const std::string total = std::to_string(kSeconds * 60);
  EXPECT_EQ(std::count(recorded.err.begin(), recorded.err.end(), '\n'), 1) << recorded.err;
  EXPECT_NE(recorded.err.find('\r'), std::string::npos) << recorded.err;
  EXPECT_NE(recorded.err.find(total + " of " + total + " frames\n"), std::string::npos) << recorded.err;

  const Probe p = probe(video);
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 720);
  EXPECT_EQ(p.rate.num, 60);
  EXPECT_EQ(p.rate.den, 1);
  EXPECT_EQ(p.packets, kSeconds * 60);
  EXPECT_NEAR(p.seconds, kSeconds, 0.05);
  if (avcodec_find_encoder_by_name("libx264")) {
    EXPECT_EQ(p.codec, AV_CODEC_ID_H264);
  }

  // The same run without the video, with a screenshot of its last frame; the screenshot's
  // own event aside, its event log is the recorded run's.
  const std::string shot = (dir.path / "last.png").string();
  const GameRun plain = runGame(dir, kMatch + " --data-dir " + (dir.path / "b").string() + " --screenshot " + shot);
  ASSERT_EQ(plain.code, 0) << plain.err;
  std::string plainEvents;
  for (std::size_t at = 0, end; at < plain.out.size(); at = end + 1) {
    end = std::min(plain.out.find('\n', at), plain.out.size());
    const std::string line = plain.out.substr(at, end - at + 1);
    if (line.find("\"event\":\"screenshot\"") == std::string::npos) plainEvents += line;
  }
  EXPECT_FALSE(plainEvents.empty());
  EXPECT_EQ(recorded.out, plainEvents);

  // The video's last picture is that frame as the game draws it (camera, figures and all, not
  // a still of an undrawn run), and the pitch fills much of it.
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(video, error)) << error;
  std::vector<std::uint8_t> frame, last;
  double t = 0.0;
  while (decoder.next(frame, t, error)) last = frame;
  const auto picture = loadImage(shot, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(last.size(), picture->rgba.size()) << error;
  EXPECT_GT(greenShare(last), 0.25);
  // Compression leaves about 0.2% of the pixels far off; a still camera and unposed figures
  // (a run that draws nothing) leave ten times as many.
  EXPECT_LT(differingShare(last, picture->rgba, 64), 0.006);
}

TEST(RecordVideoTest, AFullDiskEndsTheRunWithOneLineAndNoFile) {
  test::TempDir dir("pa-video");
  const std::string video = (dir.path / "full.mp4").string();
  // A file-size limit stands in for a full disk: writes past it fail as they would there.
  const GameRun r = runGame(dir, kMatch + " --data-dir " + (dir.path / "a").string() + " --record-video " + video,
                            "trap '' XFSZ; ulimit -f 256; ");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("video not saved"), std::string::npos) << r.err;
  // It stopped at the failing write, not at the end of the run.
  const std::string total = std::to_string(kSeconds * 60);
  EXPECT_EQ(r.err.find(total + " of " + total), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(video));
  EXPECT_FALSE(std::filesystem::exists(video + ".part"));
}

// A video that cannot even start (its temporary file's name is taken by a folder) ends the run
// before any play, with one line and a failing exit.
TEST(RecordVideoTest, AVideoThatCannotStartEndsTheRunBeforeAnyPlay) {
  test::TempDir dir("pa-video");
  const std::string video = (dir.path / "taken.mp4").string();
  std::filesystem::create_directory(video + ".part");
  const GameRun r = runGame(dir, kMatch + " --data-dir " + (dir.path / "a").string() + " --record-video " + video);
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("video not saved"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("\"event\":\"scene\""), std::string::npos) << "the match was played";
  EXPECT_FALSE(std::filesystem::exists(video));
}

// Killed outright, a recording leaves nothing under the video's name: it is written under a
// temporary one and renamed once whole.
TEST(RecordVideoTest, AKilledRecordingLeavesNoVideoUnderItsName) {
  test::TempDir dir("pa-video");
  const std::string video = (dir.path / "killed.mp4").string();
  const GameRun r = runGame(dir,
                            "--headless --scene 2 --autoplay --seconds 600 --data-dir " + (dir.path / "a").string() +
                                " --record-video " + video,
                            "trap '' XCPU; ulimit -t 2; ");
  EXPECT_EQ(r.code, 128 + 9) << r.err;  // SIGKILL at the time limit, as kill -9 would
  EXPECT_FALSE(std::filesystem::exists(video));
  EXPECT_TRUE(std::filesystem::exists(video + ".part"));
}

// A match paused for three seconds: a moment of the pause is kept, the rest left out.
TEST(RecordVideoTest, TheTimeAGameStandsPausedIsLeftOutButAMoment) {
  test::TempDir dir("pa-video");
  const std::string video = (dir.path / "paused.mp4").string();
  std::ofstream(dir.path / "pause.txt") << "0.5 down escape\n0.6 up escape\n3.5 down n\n3.6 up n\n";
  const GameRun r =
      runGame(dir, "--headless --scene 2 --autoplay --seed 5 --seconds 5 --data-dir " + (dir.path / "a").string() +
                       " --input-script " + (dir.path / "pause.txt").string() + " --record-video " + video);
  ASSERT_EQ(r.code, 0) << r.err;
  // 300 ticks, 180 of them paused, of which 45 are kept.
  EXPECT_NEAR(static_cast<double>(probe(video).packets), 300.0 - 180.0 + 45.0, 3.0);
  // The kept moment carries the pause sign (two yellow bars at the top middle); play does not.
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(video, error)) << error;
  std::vector<std::uint8_t> frame;
  double t = 0.0;
  auto yellowAt = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
    return frame[i] > 200 && frame[i + 1] > 170 && frame[i + 2] < 120;
  };
  for (int n = 0; n <= 60 && decoder.next(frame, t, error); ++n) {
    if (n == 10) {
      EXPECT_FALSE(yellowAt(626, 94) && yellowAt(654, 94)) << "playing";
    }
    if (n == 60) {
      EXPECT_TRUE(yellowAt(626, 94) && yellowAt(654, 94)) << "paused";
    }
  }
}

}  // namespace
}  // namespace pa
