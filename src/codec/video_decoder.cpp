/*
 * Decodes a file's chosen video stream and hands out the picture that is on screen at a requested
 * time, always as YUV 4:2:0 at the stream's size. open builds the FFmpeg objects held in Parts and
 * records size, matrix and range. pictureAt decides whether to seek (seekTo) or read on. It then
 * pulls pictures through decodeNext, which feeds packets and converts layouts. It keeps two
 * pictures: current_ is the one shown, and next_ is the first one found past the target, held for
 * the next call. ended_ and Parts::draining record the end of the stream until a seek clears them.
 */
#include "codec/video_decoder.h"

#include <cmath>
#include <limits>
#include <string>

namespace kavio::codec {
namespace {

// Millisecond containers round a picture's time to the nearest millisecond,
// so a picture stamped up to this much late is the one on screen.
constexpr double kOnTime = 0.001;
// A jump shorter than this decodes on rather than seeking: reading forward
// across a keyframe is cheaper than restarting the decoder there.
constexpr double kSeekWorthSeconds = 0.5;

AVColorSpace matrixOf(const AVCodecParameters& parameters) {
  switch (parameters.color_space) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
    case AVCOL_SPC_SMPTE240M:
      return AVCOL_SPC_BT709;
    default:
      // BT.601 by any of its names, and a stream that does not say: the
      // webview's decoder takes VP8 and VP9 that way whatever their size
      // (checked against its own canvas drawing).
      return AVCOL_SPC_BT470BG;
  }
}

}  // namespace

// The stream index is -1 until open sets it, and the default time base is replaced by the stream's
// own. draining is set once the decoder has been sent its end-of-stream null packet, and only
// seekTo clears it.
struct VideoDecoder::Parts {
  InputFormatHandle input;
  int stream = -1;
  AVRational time_base{1, 1000};
  CodecContextHandle decoder;
  PacketHandle packet = makePacket();
  ScalerHandle converter;  // pictures in other layouts to YUV 4:2:0
  bool draining = false;
};

VideoDecoder::VideoDecoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
VideoDecoder::~VideoDecoder() = default;

// The steps run in FFmpeg's order: open the input, probe the streams, pick the stream and its
// codec, copy the parameters, then open the codec. On any early return the handles inside parts
// free what was made so far.
Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(const std::filesystem::path& file,
                                                         const VideoDecoderSettings& settings) {
  auto parts = std::make_unique<Parts>();
  AVFormatContext* opened = nullptr;
  if (int code = avformat_open_input(&opened, file.c_str(), nullptr, nullptr); code < 0) {
    return fail(avErrorText("Could not open the video " + file.filename().string(), code));
  }
  parts->input.reset(opened);
  if (int code = avformat_find_stream_info(parts->input.get(), nullptr); code < 0) {
    return fail(avErrorText("Could not read the video's streams", code));
  }
  const AVCodec* codec = nullptr;
  parts->stream = av_find_best_stream(parts->input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (parts->stream < 0 || !codec) return fail("The file has no video that can be decoded.");
  const AVStream* stream = parts->input->streams[parts->stream];
  parts->time_base = stream->time_base;
  parts->decoder.reset(avcodec_alloc_context3(codec));
  if (!parts->decoder) return fail("Could not allocate the video decoder.");
  if (int code = avcodec_parameters_to_context(parts->decoder.get(), stream->codecpar); code < 0) {
    return fail(avErrorText("Could not set up the video decoder", code));
  }
  parts->decoder->thread_count = settings.threads;
  parts->decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (int code = avcodec_open2(parts->decoder.get(), codec, nullptr); code < 0) {
    return fail(avErrorText("Could not start the video decoder", code));
  }
  // The size checked here becomes width_ and height_. decodeNext holds every later picture to it,
  // either by converting the picture or by refusing it.
  if (stream->codecpar->width < 2 || stream->codecpar->height < 2) return fail("The video has no picture size.");
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(parts)));
  decoder->width_ = stream->codecpar->width;
  decoder->height_ = stream->codecpar->height;
  decoder->color_matrix_ = matrixOf(*stream->codecpar);
  // Only an explicit JPEG (full) range tag counts as full range; an unspecified range is treated
  // as limited.
  decoder->full_range_ = stream->codecpar->color_range == AVCOL_RANGE_JPEG;
  return decoder;
}

// The best-effort timestamp is preferred, then pts, then 0 when neither is set. For example, a
// stamp of 1500 in a 1/1000 time base gives 1.5 seconds.
double VideoDecoder::timeOf(const AVFrame& frame) const {
  const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
  if (stamp == AV_NOPTS_VALUE) return 0;
  return static_cast<double>(stamp) * av_q2d(parts_->time_base);
}

// This asks the demuxer's index for the keyframe at or before upTo. It is true only when that
// keyframe lies after `after`, so seeking there skips pictures that forward decoding would have to
// go through. With no index entry it is false and pictureAt decodes on.
bool VideoDecoder::keyframeBetween(double after, double upTo) const {
  AVStream* stream = parts_->input->streams[parts_->stream];
  const auto stamp = static_cast<std::int64_t>(std::floor(upTo / av_q2d(parts_->time_base)));
  const int index = av_index_search_timestamp(stream, stamp, AVSEEK_FLAG_BACKWARD);
  if (index < 0) return false;
  const AVIndexEntry* entry = avformat_index_get_entry(stream, index);
  return entry && static_cast<double>(entry->timestamp) * av_q2d(parts_->time_base) > after;
}

// A negative time is clamped to 0. With max equal to the target, the seek lands at or before the
// target.
Status VideoDecoder::seekTo(double seconds) {
  const auto stamp = static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) / av_q2d(parts_->time_base)));
  int sought = avformat_seek_file(parts_->input.get(), parts_->stream, std::numeric_limits<std::int64_t>::min(), stamp,
                                  stamp, 0);
  // A file without an index still plays from its start.
  if (sought < 0) sought = avformat_seek_file(parts_->input.get(), -1, 0, 0, 0, AVSEEK_FLAG_BYTE);
  if (sought < 0) return fail(avErrorText("Could not seek in the video", sought));
  // Flushing drops pictures buffered from before the jump. Clearing current_ and next_ makes
  // pictureAt treat the next decoded picture as the first one.
  avcodec_flush_buffers(parts_->decoder.get());
  parts_->draining = false;
  current_.reset();
  next_.reset();
  ended_ = false;
  return done();
}

// Receives a picture first and reads a packet only when the decoder asks for more (EAGAIN).
// Packets from other streams are read and dropped.
Result<bool> VideoDecoder::decodeNext() {
  Parts& parts = *parts_;
  FrameHandle frame = makeFrame();
  for (;;) {
    const int received = avcodec_receive_frame(parts.decoder.get(), frame.get());
    if (received == 0) break;
    if (received == AVERROR_EOF) {
      ended_ = true;
      return false;
    }
    if (received != AVERROR(EAGAIN)) return fail(avErrorText("Could not decode the video", received));
    // EAGAIN after the end-of-stream packet has been sent means nothing is left, so this counts as
    // the end.
    if (parts.draining) {
      ended_ = true;
      return false;
    }
    const int read = av_read_frame(parts.input.get(), parts.packet.get());
    if (read == AVERROR_EOF) {
      parts.draining = true;
      // A null packet makes the decoder give out what it still buffers, followed by AVERROR_EOF.
      avcodec_send_packet(parts.decoder.get(), nullptr);
      continue;
    }
    if (read < 0) return fail(avErrorText("Could not read the video", read));
    if (parts.packet->stream_index == parts.stream) {
      const int sent = avcodec_send_packet(parts.decoder.get(), parts.packet.get());
      // A damaged packet costs its picture, as in any player; the next
      // keyframe brings the picture back.
      if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
        av_packet_unref(parts.packet.get());
        return fail(avErrorText("Could not decode the video", sent));
      }
    }
    // The packet is released after each use so that it can be reused by the next av_read_frame.
    av_packet_unref(parts.packet.get());
  }

  // YUVJ420P passes through as it is, since full range is reported through fullRange(). Any other
  // layout or size is rescaled to the stream size. The cached scaler is reused while the input
  // format and size stay the same.
  if (frame->format != AV_PIX_FMT_YUV420P && frame->format != AV_PIX_FMT_YUVJ420P) {
    FrameHandle converted = makeFrame();
    converted->format = AV_PIX_FMT_YUV420P;
    converted->width = width_;
    converted->height = height_;
    if (int code = av_frame_get_buffer(converted.get(), 0); code < 0) {
      return fail(avErrorText("Could not allocate a video picture", code));
    }
    parts.converter.reset(sws_getCachedContext(parts.converter.release(), frame->width, frame->height,
                                               static_cast<AVPixelFormat>(frame->format), width_, height_,
                                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!parts.converter) return fail("The video's picture layout cannot be converted.");
    sws_scale(parts.converter.get(), frame->data, frame->linesize, 0, frame->height, converted->data,
              converted->linesize);
    // Copying the properties keeps the timestamps, so timeOf still works on the converted picture.
    av_frame_copy_props(converted.get(), frame.get());
    frame = std::move(converted);
  } else if (frame->width != width_ || frame->height != height_) {
    return fail("The video changes its picture size midway, which is not supported.");
  }
  next_ = std::move(frame);
  return true;
}

// The target gets a millisecond of slack. Example: with current_ at 1.0 s, asking for 0.5 s seeks
// back; asking for 1.3 s decodes on; asking for 3.0 s with a keyframe at 2.5 s seeks.
Result<const AVFrame*> VideoDecoder::pictureAt(double seconds) {
  const double target = seconds + kOnTime;
  // With no current picture, shown is minus infinity, so farAhead holds whenever the index has a
  // keyframe at or before the target. The first call therefore seeks in that case.
  const double shown = current_ ? timeOf(*current_) : -std::numeric_limits<double>::infinity();
  const bool backwards = current_ && target < shown;
  const bool farAhead = target - shown > kSeekWorthSeconds && keyframeBetween(shown, target);
  if (backwards || farAhead) {
    if (Status sought = seekTo(seconds); !sought) return std::move(sought).takeError();
  }
  for (;;) {
    if (!next_ && !ended_) {
      auto more = decodeNext();
      if (!more) return std::move(more).takeError();
    }
    // At the end of the stream, next_ stays empty and the last picture remains current_ for any
    // later time.
    if (!next_) break;
    // A picture past the target stays in next_, so the next call can start from it without
    // decoding again.
    if (current_ && timeOf(*next_) > target) break;
    // When even the first picture after a start or a seek is past the target, it is shown anyway.
    const bool beforeFirst = !current_ && timeOf(*next_) > target;
    current_ = std::move(next_);
    if (beforeFirst) break;
  }
  if (!current_) return fail("The video has no picture to show.");
  return current_.get();
}

}  // namespace kavio::codec
