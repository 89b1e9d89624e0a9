/*
 * Wraps a libopus context opened through libavcodec. encode appends samples to pending_, and
 * encodePending cuts them into frames of frame_samples_ per channel, stamped with a running sample
 * count. Each packet goes to onPacket. finish encodes the remainder as one zero-padded frame and
 * drains the codec; after that, encode fails and finish does nothing.
 */
#include "codec/audio_encoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "codec/codec_context_encoding.h"

namespace kavio::codec {

// With no fixed codec frame size, 960 samples per channel (20 ms at 48 kHz) are used.
AudioEncoder::AudioEncoder(CodecContextHandle context, CodecParametersHandle parameters, int channels)
    : context_(std::move(context)),
      parameters_(std::move(parameters)),
      frame_(makeFrame()),
      scratch_(makePacket()),
      channels_(channels),
      frame_samples_(context_->frame_size > 0 ? context_->frame_size : 960) {}

Result<std::unique_ptr<AudioEncoder>> AudioEncoder::open(const AudioEncoderSettings& settings) {
  if (settings.channels != 1 && settings.channels != 2) return fail("Audio must have one or two channels.");
  if (settings.sample_rate != 48000) return fail("Opus audio is encoded at 48000 samples per second.");
  const AVCodec* codec = avcodec_find_encoder_by_name("libopus");
  if (!codec) return fail("This system's FFmpeg has no libopus encoder.");
  CodecContextHandle context(avcodec_alloc_context3(codec));
  if (!context) return fail("Could not allocate the audio encoder.");
  context->sample_rate = settings.sample_rate;
  context->sample_fmt = AV_SAMPLE_FMT_FLT;
  av_channel_layout_default(&context->ch_layout, settings.channels);
  context->bit_rate = settings.bits_per_second;
  // A time base of one sample makes every pts below a count of samples.
  context->time_base = AVRational{1, settings.sample_rate};
  if (int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0) {
    return fail(avErrorText("Could not start the Opus encoder", opened));
  }
  CodecParametersHandle parameters(avcodec_parameters_alloc());
  if (!parameters) return fail("Could not allocate the audio stream description.");
  if (int copied = avcodec_parameters_from_context(parameters.get(), context.get()); copied < 0) {
    return fail(avErrorText("Could not describe the audio stream", copied));
  }
  return std::unique_ptr<AudioEncoder>(new AudioEncoder(std::move(context), std::move(parameters), settings.channels));
}

Status AudioEncoder::encode(std::span<const float> interleaved, const PacketHandler& onPacket) {
  if (finished_) return fail("The audio stream has already ended.");
  pending_.insert(pending_.end(), interleaved.begin(), interleaved.end());
  return encodePending(false, onPacket);
}

Status AudioEncoder::finish(const PacketHandler& onPacket) {
  if (finished_) return done();
  if (Status encoded = encodePending(true, onPacket); !encoded) return encoded;
  finished_ = true;
  // finished_ is set before the flush, so a second finish returns at once whatever the flush gave.
  return encodeWithContext(*context_, nullptr, *scratch_, onPacket);
}

// Takes whole frames, plus one zero-filled partial frame when padLast is set. With stereo
// 960-sample frames (1920 values), 2500 values give one frame and leave 580. With padLast, a
// second frame carries those 580 and 1340 zeros.
Status AudioEncoder::encodePending(bool padLast, const PacketHandler& onPacket) {
  const std::size_t frameValues = static_cast<std::size_t>(frame_samples_) * channels_;
  std::size_t offset = 0;
  while (pending_.size() - offset >= frameValues || (padLast && pending_.size() > offset)) {
    frame_->nb_samples = frame_samples_;
    frame_->format = context_->sample_fmt;
    frame_->sample_rate = context_->sample_rate;
    if (int copied = av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout); copied < 0) {
      return fail(avErrorText("Could not set up an audio frame", copied));
    }
    // The frame is unreferenced after each encode, so its buffer is allocated again on every pass.
    if (int allocated = av_frame_get_buffer(frame_.get(), 0); allocated < 0) {
      return fail(avErrorText("Could not allocate an audio frame", allocated));
    }
    const std::size_t available = std::min(frameValues, pending_.size() - offset);
    auto* samples = reinterpret_cast<float*>(frame_->data[0]);
    std::memcpy(samples, pending_.data() + offset, available * sizeof(float));
    std::fill(samples + available, samples + frameValues, 0.0f);
    frame_->pts = next_pts_;
    next_pts_ += frame_samples_;
    offset += available;
    Status encoded = encodeWithContext(*context_, frame_.get(), *scratch_, onPacket);
    av_frame_unref(frame_.get());
    // Samples already handed to the encoder are removed even on failure, so they are never sent
    // twice.
    if (!encoded) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
      return encoded;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
  return done();
}

}  // namespace kavio::codec
