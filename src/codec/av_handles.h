#pragma once
// Owning handles for FFmpeg's objects, so every codec, frame, packet and
// scaler is released on every path, and the one place FFmpeg's error codes
// become text.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace kavio::codec {

struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerDeleter {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerDeleter {
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct CodecParametersDeleter {
  void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
// An input opened with avformat_open_input.
struct InputFormatDeleter {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

using CodecContextHandle = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalerHandle = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerDeleter>;
using CodecParametersHandle = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;
using InputFormatHandle = std::unique_ptr<AVFormatContext, InputFormatDeleter>;

// Allocations that only fail when memory is gone; they throw std::bad_alloc
// like any other allocation.
FrameHandle makeFrame();
PacketHandle makePacket();

// "what: FFmpeg's description of code".
std::string avErrorText(const std::string& what, int code);

}  // namespace kavio::codec
