#pragma once
// Opus audio for WebM: takes interleaved float samples in any amounts and
// cuts them into the codec's 20 ms frames.
//
// Threading: an encoder belongs to one thread at a time.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "codec/encoded_stream.h"

namespace kavio::codec {

struct AudioEncoderSettings {
  int sample_rate = 48000;  // Opus runs at 48 kHz; other rates are resampled by the caller
  int channels = 2;         // 1 or 2
  std::int64_t bits_per_second = 128000;
};

class AudioEncoder : public EncodedStream {
 public:
  // Opens libopus through libavcodec; a clear error when it is missing.
  static Result<std::unique_ptr<AudioEncoder>> open(const AudioEncoderSettings& settings);

  // Appends samples (channels interleaved, nominally -1..1) to the stream.
  // The stream has no gaps: its timestamps count the samples given so far,
  // so a caller with a pause in its input gives silence or nothing, as it
  // means the file to have.
  Status encode(std::span<const float> interleaved, const PacketHandler& onPacket);
  // Pads the last frame with silence and drains the encoder.
  Status finish(const PacketHandler& onPacket);

  const AVCodecParameters& parameters() const override { return *parameters_; }
  AVRational timeBase() const override { return context_->time_base; }
  int channels() const { return channels_; }
  // Samples per channel given so far.
  std::int64_t samplesQueued() const { return next_pts_ + static_cast<std::int64_t>(pending_.size() / channels_); }

 private:
  AudioEncoder(CodecContextHandle context, CodecParametersHandle parameters, int channels);
  Status encodePending(bool padLast, const PacketHandler& onPacket);

  CodecContextHandle context_;
  CodecParametersHandle parameters_;
  FrameHandle frame_;
  PacketHandle scratch_;
  int channels_;
  int frame_samples_;
  std::int64_t next_pts_ = 0;
  std::vector<float> pending_;  // interleaved, fewer than one frame after each call
  bool finished_ = false;
};

}  // namespace kavio::codec
