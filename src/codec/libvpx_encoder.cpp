// VP8 and VP9 through libavcodec's libvpx wrappers, set up for live
// recording: constant frame rate, no look-ahead, a bounded keyframe distance.
#include <string>

extern "C" {
#include <libavutil/opt.h>
}

#include "codec/codec_context_encoding.h"
#include "codec/video_encoder.h"

namespace kavio::codec {
namespace {

// Owns the opened libvpx context, the stream description copied from it after opening, and one
// scratch packet that every encode call reuses.
class LibvpxEncoder final : public VideoEncoder {
 public:
  LibvpxEncoder(CodecContextHandle context, CodecParametersHandle parameters)
      : context_(std::move(context)), parameters_(std::move(parameters)), scratch_(makePacket()) {}

  const AVCodecParameters& parameters() const override { return *parameters_; }
  // Set to one over the frame rate before opening, so at 30 fps one tick is one frame.
  AVRational timeBase() const override { return context_->time_base; }

  // A null frame drains the encoder; each packet that is ready reaches onPacket with this time
  // base set on it.
  Status encode(const AVFrame* frame, const PacketHandler& onPacket) override {
    return encodeWithContext(*context_, frame, *scratch_, onPacket);
  }

 private:
  CodecContextHandle context_;
  CodecParametersHandle parameters_;
  PacketHandle scratch_;
};

// Rejects settings before any encoder is allocated. 1280x720 at 30 fps passes; 1279x720, 0 fps or
// 241 fps fail.
Status checkSettings(const VideoEncoderSettings& settings) {
  if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2) {
    return fail("The video size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                " is not an even size of at least 2x2.");
  }
  if (settings.frame_rate < 1 || settings.frame_rate > 240) return fail("The frame rate is out of range.");
  if (settings.bits_per_second < 1) return fail("The video bitrate must be positive.");
  if (settings.keyframe_interval < 1) return fail("The keyframe interval must be at least one frame.");
  return done();
}

void setOption(AVCodecContext& context, const char* name, const std::string& value) {
  // Options this libvpx build does not know are skipped: they tune speed, and
  // the encoder works without them.
  av_opt_set(context.priv_data, name, value.c_str(), 0);
}

}  // namespace

// Checks, configures and opens a libvpx encoder. Any codec other than vp9 selects the VP8 encoder,
// named "libvpx".
Result<std::unique_ptr<VideoEncoder>> openSoftwareVideoEncoder(const VideoEncoderSettings& settings) {
  if (Status valid = checkSettings(settings); !valid) return std::move(valid).takeError();
  const char* name = settings.codec == VideoCodec::vp9 ? "libvpx-vp9" : "libvpx";
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (!codec) return fail(std::string("This system's FFmpeg has no ") + name + " encoder.");

  CodecContextHandle context(avcodec_alloc_context3(codec));
  if (!context) return fail("Could not allocate the video encoder.");
  context->width = settings.width;
  context->height = settings.height;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick per frame: at 30 fps the time base is 1/30 and the frame rate is 30/1.
  context->time_base = AVRational{1, settings.frame_rate};
  context->framerate = AVRational{settings.frame_rate, 1};
  context->bit_rate = settings.bits_per_second;
  // A short buffer keeps the rate steady second to second, which a file
  // written as it is recorded needs more than a perfect average.
  context->rc_max_rate = settings.bits_per_second * 3 / 2;
  context->rc_buffer_size = static_cast<int>(settings.bits_per_second);
  context->gop_size = settings.keyframe_interval;
  // keyint_min 1 allows a keyframe at any frame, while gop_size caps the distance between
  // keyframes.
  context->keyint_min = 1;
  // No B-frames, so packets leave the encoder in presentation order with no reordering delay.
  context->max_b_frames = 0;
  context->thread_count = settings.threads;
  // Screens are sRGB and high definition: BT.709, limited range, as the
  // converter writes them.
  context->colorspace = AVCOL_SPC_BT709;
  context->color_primaries = AVCOL_PRI_BT709;
  context->color_trc = AVCOL_TRC_BT709;
  context->color_range = AVCOL_RANGE_MPEG;

  // cpu-used is passed as given; it trades quality for encoding speed.
  setOption(*context, "cpu-used", std::to_string(settings.speed));
  if (settings.static_threshold > 0) setOption(*context, "static-thresh", std::to_string(settings.static_threshold));
  // Realtime mode sets lag-in-frames to 0, so libvpx buffers no frames ahead and each packet
  // follows its frame without look-ahead delay. Otherwise the good deadline applies and look-ahead
  // stays at libvpx's default.
  if (settings.realtime) {
    setOption(*context, "deadline", "realtime");
    setOption(*context, "lag-in-frames", "0");
  } else {
    setOption(*context, "deadline", "good");
  }
  if (settings.codec == VideoCodec::vp9) {
    setOption(*context, "row-mt", "1");
    // tile-columns is a log2 count: 2 asks for four tile columns at 1280 pixels wide and more, and
    // 1 asks for two below that.
    setOption(*context, "tile-columns", settings.width >= 1280 ? "2" : "1");
    setOption(*context, "frame-parallel", "0");
    if (settings.screen_content) setOption(*context, "tune-content", "screen");
  }

  if (int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0) {
    return fail(avErrorText(std::string("Could not start the ") + name + " encoder", opened));
  }
  // The description is copied only after opening, so it carries what avcodec_open2 filled in, such
  // as extradata.
  CodecParametersHandle parameters(avcodec_parameters_alloc());
  if (!parameters) return fail("Could not allocate the video stream description.");
  if (int copied = avcodec_parameters_from_context(parameters.get(), context.get()); copied < 0) {
    return fail(avErrorText("Could not describe the video stream", copied));
  }
  // The encoder takes ownership of the context and the parameters. On any earlier return, the
  // handles free whatever had been made.
  return std::unique_ptr<VideoEncoder>(new LibvpxEncoder(std::move(context), std::move(parameters)));
}

}  // namespace kavio::codec
