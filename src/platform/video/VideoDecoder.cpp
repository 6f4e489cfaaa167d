/*
 * Decodes a video with FFmpeg, one picture per call. open() builds the demuxer, the decoder and
 * the buffers in a fresh Impl and installs it only when every check has passed. next() then pulls
 * frames from the decoder, feeds it packets when it runs dry and converts each frame to RGBA;
 * rewind() puts both demuxer and decoder back to the start.
 */
#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/video/internal/AvError.h"

namespace pa {

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool flushing = false;  // the demuxer is dry: the decoder gives out what it still holds
  double startSeconds = 0.0;

  // Also cleans up after an open() that stopped halfway: these calls accept members that are still
  // null.
  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Timestamps count in the stream's time base, and the stream may not start at 0. With a time
  // base of 1/90000 and a start of 9000, a timestamp of 99000 is 1.1 - 0.1 = 1 second. A frame
  // without any timestamp reads 0.
  double seconds(const AVFrame* f) const {
    const std::int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (ts == AV_NOPTS_VALUE) return 0.0;
    return static_cast<double>(ts) * av_q2d(format->streams[stream]->time_base) - startSeconds;
  }

  void convert(std::vector<std::uint8_t>& rgba) {
    // The scaler is reused while size and format stay the same and rebuilt when a frame differs
    // from the one before. The output takes the codec context's current size.
    sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                               codec->width, codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    rgba.resize(static_cast<std::size_t>(codec->width) * static_cast<std::size_t>(codec->height) * 4);
    std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int stride[4] = {codec->width * 4, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::open(const std::string& path, std::string& error) {
  // Our own messages say what failed; the library's statistics are noise on the console.
  av_log_set_level(AV_LOG_ERROR);
  // The old video goes first, so after a failed open() the decoder is closed and does not fall
  // back to the previous file.
  impl_.reset();
  auto impl = std::make_unique<Impl>();
  int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "cannot open video '" + path + "': " + avError(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(impl->format, nullptr)) < 0) {
    error = "no stream information in '" + path + "': " + avError(rc);
    return false;
  }
  const AVCodec* decoder = nullptr;
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) {
    error = "no video stream in '" + path + "'";
    return false;
  }
  AVStream* s = impl->format->streams[impl->stream];
  impl->codec = avcodec_alloc_context3(decoder);
  if (!impl->codec || avcodec_parameters_to_context(impl->codec, s->codecpar) < 0 ||
      (rc = avcodec_open2(impl->codec, decoder, nullptr)) < 0) {
    error = "cannot decode the video of '" + path + "'";
    return false;
  }
  if (s->start_time != AV_NOPTS_VALUE) impl->startSeconds = static_cast<double>(s->start_time) * av_q2d(s->time_base);
  impl->packet = av_packet_alloc();
  impl->frame = av_frame_alloc();
  if (impl->codec->width <= 0 || impl->codec->height <= 0) {
    error = "the video of '" + path + "' has no size";
    return false;
  }
  impl_ = std::move(impl);
  return true;
}

bool VideoDecoder::isOpen() const {
  return impl_ != nullptr;
}
int VideoDecoder::width() const {
  return impl_ ? impl_->codec->width : 0;
}
int VideoDecoder::height() const {
  return impl_ ? impl_->codec->height : 0;
}

double VideoDecoder::duration() const {
  if (!impl_ || impl_->format->duration == AV_NOPTS_VALUE) return 0.0;
  // The container counts in units of 1/AV_TIME_BASE, which is microseconds: 12500000 gives 12.5
  // seconds.
  return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
}

double VideoDecoder::frameDuration() const {
  if (!impl_) return 0.0;
  const AVRational rate = impl_->format->streams[impl_->stream]->avg_frame_rate;
  // The inverse of the rate: 25/1 frames per second gives 0.04 seconds. The check keeps an unknown
  // rate of 0/0 out of the division.
  return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.0;
}

// Asks the decoder first and reads the file only when it answers EAGAIN, since one packet may give
// no frame yet or several. At the end of the stream `error` is left as it was, so pass it in empty
// to tell the end from a failure.
bool VideoDecoder::next(std::vector<std::uint8_t>& rgba, double& seconds, std::string& error) {
  if (!impl_) return false;
  Impl& d = *impl_;
  for (;;) {
    const int got = avcodec_receive_frame(d.codec, d.frame);
    if (got == 0) {
      seconds = d.seconds(d.frame);
      d.convert(rgba);
      av_frame_unref(d.frame);
      return true;
    }
    if (got == AVERROR_EOF) return false;
    if (got != AVERROR(EAGAIN)) {
      error = "video decoding failed: " + avError(got);
      return false;
    }
    if (d.flushing) return false;
    // The decoder wants more: feed it the next packet of our stream, or tell it the end came.
    const int read = av_read_frame(d.format, d.packet);
    if (read < 0) {
      d.flushing = true;
      // A null packet starts the draining: the decoder then gives out the frames it held back for
      // reordering, and after the last one reports AVERROR_EOF.
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    // Packets of other streams, such as sound, are read past and released.
    if (d.packet->stream_index == d.stream) {
      const int sent = avcodec_send_packet(d.codec, d.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        error = "video decoding failed: " + avError(sent);
        return false;
      }
    }
    av_packet_unref(d.packet);
  }
}

// Seeks to the stream's own start time, which need not be 0; the backward flag accepts a keyframe
// at or before it.
bool VideoDecoder::rewind(std::string& error) {
  if (!impl_) return false;
  Impl& d = *impl_;
  const int rc = av_seek_frame(
      d.format, d.stream,
      d.format->streams[d.stream]->start_time == AV_NOPTS_VALUE ? 0 : d.format->streams[d.stream]->start_time,
      AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error = "cannot rewind the video: " + avError(rc);
    return false;
  }
  // The decoder must forget its old frames and its end-of-stream state before it takes packets
  // again. `flushing` has to be cleared as well, or next() would give up at the first EAGAIN.
  avcodec_flush_buffers(d.codec);
  d.flushing = false;
  return true;
}

}  // namespace pa
