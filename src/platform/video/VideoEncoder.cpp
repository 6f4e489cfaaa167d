/*
 * Encodes RGBA pictures into an MP4 file with FFmpeg. The order of calls is open(), add() for each
 * picture, then finish(). open() sets up muxer, encoder and file and writes the header; add()
 * scales a picture into the one reused frame, and drain() passes it to the encoder and writes the
 * packets that are ready. finish() drains what the encoder still holds, writes the trailer and
 * closes the file.
 */
#include "platform/video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/video/internal/AvError.h"

namespace pa {

struct VideoEncoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* sws = nullptr;
  int swsWidth = 0;  // the size of the pictures `sws` scales from
  int swsHeight = 0;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::int64_t nextPts = 0;
  bool headerWritten = false;
  bool finished = false;
  std::string codecName;

  // Dropped without a successful drain in finish(), a file whose header was written still gets its
  // trailer here. That has to come before the codec, the output and the format context go away.
  ~Impl() {
    if (headerWritten && !finished) av_write_trailer(format);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Sends a frame (or the end, with nullptr) and writes every packet that comes out.
  bool drain(AVFrame* f, std::string& error) {
    int rc = avcodec_send_frame(codec, f);
    if (rc < 0) {
      error = "video encoding failed: " + avError(rc);
      return false;
    }
    for (;;) {
      rc = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more pictures before it gives another packet, and EOF that
      // draining is complete; both are normal ends of the loop.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        error = "video encoding failed: " + avError(rc);
        return false;
      }
      // Without a duration the MP4 muxer drops the last frame's length (and so the frame).
      packet->duration = 1;
      // The encoder counts in frames, but the muxer may pick a finer time base when the header is
      // written. From 1/30 to 1/15360, frame 3 becomes 1536. The duration is set above in frames,
      // so it is converted along with the timestamps.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0) {
        error = "cannot write the video: " + avError(rc);
        return false;
      }
    }
  }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

const std::string& VideoEncoder::codecName() const {
  static const std::string none;
  return impl_ ? impl_->codecName : none;
}

bool VideoEncoder::open(const std::string& path, const VideoEncoderOptions& o, std::string& error) {
  // Our own messages say what failed; the library's statistics are noise on the console.
  av_log_set_level(AV_LOG_ERROR);
  impl_.reset();
  // The encoder gets YUV 4:2:0, whose colour planes have half the width and height, hence the even
  // sizes.
  if (o.width <= 0 || o.height <= 0 || o.width % 2 || o.height % 2 || o.fps <= 0) {
    error = "a video needs an even width and height and a positive frame rate";
    return false;
  }
  auto impl = std::make_unique<Impl>();
  int rc = avformat_alloc_output_context2(&impl->format, nullptr, "mp4", path.c_str());
  if (rc < 0 || !impl->format) {
    error = "cannot create '" + path + "': " + avError(rc);
    return false;
  }
  const AVCodec* encoder = o.preferH264 ? avcodec_find_encoder_by_name("libx264") : nullptr;
  // Without libx264, or when it is not wanted, the MPEG-4 encoder takes over; it is steered by bit
  // rate instead of preset and crf.
  if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) {
    error = "no video encoder in this FFmpeg";
    return false;
  }
  impl->codecName = encoder->name;
  impl->stream = avformat_new_stream(impl->format, nullptr);
  impl->codec = avcodec_alloc_context3(encoder);
  AVCodecContext* c = impl->codec;
  c->width = o.width;
  c->height = o.height;
  // One tick is one frame, so timestamps are plain frame numbers.
  c->time_base = AVRational{1, o.fps};
  c->framerate = AVRational{o.fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most two seconds between keyframes: 60 frames at 30 fps. Longer gaps save space but make
  // seeking slower.
  c->gop_size = o.fps * 2;
  if (impl->codecName == "libx264") {
    av_opt_set(c->priv_data, "preset", o.preset.c_str(), 0);
    av_opt_set_int(c->priv_data, "crf", o.crf, 0);
  } else {
    c->bit_rate = o.bitRate;
  }
  // MP4 keeps the codec's headers once in the file header and not in the packets. The flag must be
  // set before avcodec_open2(), which produces them.
  if (impl->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(c, encoder, nullptr)) < 0) {
    error = std::string("cannot start the ") + encoder->name + " encoder: " + avError(rc);
    return false;
  }
  // Copied only after the encoder is open, so that the headers it produced reach the muxer too.
  avcodec_parameters_from_context(impl->stream->codecpar, c);
  impl->stream->time_base = c->time_base;
  if ((rc = avio_open(&impl->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = "cannot write '" + path + "': " + avError(rc);
    return false;
  }
  AVDictionary* muxerOptions = nullptr;
  if (o.fastStart) av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
  rc = avformat_write_header(impl->format, &muxerOptions);
  // The muxer leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&muxerOptions);
  if (rc < 0) {
    error = "cannot write the header of '" + path + "': " + avError(rc);
    return false;
  }
  // From here on the destructor owes the file a trailer.
  impl->headerWritten = true;
  impl->frame = av_frame_alloc();
  impl->frame->format = c->pix_fmt;
  impl->frame->width = c->width;
  impl->frame->height = c->height;
  av_frame_get_buffer(impl->frame, 0);
  impl->packet = av_packet_alloc();
  impl_ = std::move(impl);
  return true;
}

bool VideoEncoder::add(const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (!impl_) {
    error = "the video is not open";
    return false;
  }
  return add(rgba, impl_->codec->width, impl_->codec->height, error);
}

// The picture may have another size than the video: it is stretched to fit, without keeping its
// proportions. The buffer must hold exactly width * height * 4 bytes, so 640 by 360 needs 921600.
bool VideoEncoder::add(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& error) {
  if (!impl_ || impl_->finished) {
    error = "the video is not open";
    return false;
  }
  Impl& e = *impl_;
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "a picture of the wrong size for the video";
    return false;
  }
  // The scaler is kept while pictures come in the same size and rebuilt when the size changes.
  if (!e.sws || width != e.swsWidth || height != e.swsHeight) {
    sws_freeContext(e.sws);
    e.sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, e.codec->width, e.codec->height, e.codec->pix_fmt,
                           SWS_BICUBIC, nullptr, nullptr, nullptr);
    e.swsWidth = width;
    e.swsHeight = height;
  }
  // The encoder may still refer to the previous picture's buffer; this gives the frame a fresh one
  // in that case, so the new pixels do not overwrite it.
  if (!e.sws || av_frame_make_writable(e.frame) < 0) {
    error = "no frame buffer";
    return false;
  }
  const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
  const int stride[4] = {width * 4, 0, 0, 0};
  sws_scale(e.sws, src, stride, 0, height, e.frame->data, e.frame->linesize);
  e.frame->pts = e.nextPts++;
  return e.drain(e.frame, error);
}

bool VideoEncoder::finish(std::string& error) {
  if (!impl_ || impl_->finished) return impl_ != nullptr;
  Impl& e = *impl_;
  if (!e.drain(nullptr, error)) return false;
  // Set before the trailer is written, so that the destructor does not write a second one even if
  // this one fails.
  e.finished = true;
  int rc = av_write_trailer(e.format);
  // Closing flushes what is still buffered; its failure is the last chance to hear of a full disk.
  const int closed = avio_closep(&e.format->pb);
  // An error from the trailer came first and is the one reported; the close result counts only
  // when the trailer went well.
  if (rc >= 0) rc = closed;
  if (rc < 0) {
    error = "cannot finish the video: " + avError(rc);
    return false;
  }
  return true;
}

}  // namespace pa
