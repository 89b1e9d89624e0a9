/*
 * Decodes a file's best audio stream, converts each frame to interleaved floats at kSampleRate and
 * places the frames by sample position in held_. open builds Parts in order: input, decoder,
 * resampler. read serves a range from held_ and calls decodeNext until the range is covered or the
 * stream ends. Before that, it calls seekBefore unless the range follows what is held or the
 * decoder is still fresh. seekBefore resets the codec, the resampler and all position state
 * together.
 */
#include "codec/audio_decoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace kavio::codec {
namespace {

// Codecs such as Opus need a little sound before a position to settle after
// a seek; what comes before the wanted position is dropped.
constexpr double kPrerollSeconds = 0.2;
// A read this close to the start of a fresh decoder decodes from the start.
constexpr std::int64_t kNoSeekBelow = AudioDecoder::kSampleRate / 5;
// Packet times are rounded to the container's millisecond; only a larger
// difference from the running position is a real gap (or overlap).
constexpr std::int64_t kGapSamples = AudioDecoder::kSampleRate / 50;

// stream stays -1 until av_find_best_stream finds one.
struct OpenedInput {
  InputFormatHandle input;
  int stream = -1;
  const AVCodec* codec = nullptr;
};

// An error when the file or its streams cannot be read, or when the stream found has no decoder.
// An empty optional, not an error, when the file has no audio stream at all; open passes this on
// as nullopt.
Result<std::optional<OpenedInput>> openAudioInput(const std::filesystem::path& file) {
  OpenedInput opened;
  AVFormatContext* format = nullptr;
  if (int code = avformat_open_input(&format, file.c_str(), nullptr, nullptr); code < 0) {
    return fail(avErrorText("Could not open the recording's sound", code));
  }
  opened.input.reset(format);
  if (int code = avformat_find_stream_info(opened.input.get(), nullptr); code < 0) {
    return fail(avErrorText("Could not read the recording's streams", code));
  }
  opened.stream = av_find_best_stream(opened.input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &opened.codec, 0);
  if (opened.stream == AVERROR_STREAM_NOT_FOUND) return std::optional<OpenedInput>();
  if (opened.stream < 0 || !opened.codec) return fail("The recording's sound cannot be decoded.");
  return std::optional<OpenedInput>(std::move(opened));
}

}  // namespace

// draining is set once end of file has been reached and the codec told to flush. decoded_any lets
// a first read near zero skip the seek. converted holds one frame after resampling.
struct AudioDecoder::Parts {
  OpenedInput opened;
  CodecContextHandle decoder;
  ResamplerHandle resampler;
  PacketHandle packet = makePacket();
  FrameHandle frame = makeFrame();
  std::vector<float> converted;
  bool draining = false;
  bool decoded_any = false;
};

AudioDecoder::AudioDecoder(std::unique_ptr<Parts> parts, int channels) : parts_(std::move(parts)), channels_(channels) {}
AudioDecoder::~AudioDecoder() = default;

Result<std::optional<std::unique_ptr<AudioDecoder>>> AudioDecoder::open(const std::filesystem::path& file,
                                                                        int channels) {
  using Opened = std::optional<std::unique_ptr<AudioDecoder>>;
  if (channels < 0 || channels > 2) return fail("Sound is read as one or two channels.");
  auto opened = openAudioInput(file);
  if (!opened) return std::move(opened).takeError();
  if (!*opened) return Opened();
  auto parts = std::make_unique<Parts>();
  parts->opened = std::move(**opened);
  const AVCodecParameters* parameters = parts->opened.input->streams[parts->opened.stream]->codecpar;
  // 0 becomes the file's own count clamped to 1..2: a 6-channel file is mixed to 2, a mono file
  // stays 1.
  if (channels == 0) channels = std::clamp(parameters->ch_layout.nb_channels, 1, 2);
  parts->decoder.reset(avcodec_alloc_context3(parts->opened.codec));
  if (!parts->decoder) return fail("Could not allocate the sound decoder.");
  if (int code = avcodec_parameters_to_context(parts->decoder.get(), parameters); code < 0) {
    return fail(avErrorText("Could not set up the sound decoder", code));
  }
  if (int code = avcodec_open2(parts->decoder.get(), parts->opened.codec, nullptr); code < 0) {
    return fail(avErrorText("Could not start the sound decoder", code));
  }
  AVChannelLayout input = {};
  // An unspecified or empty decoder layout is replaced by the default layout for the stream's
  // channel count, at least one.
  if (parts->decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || parts->decoder->ch_layout.nb_channels == 0) {
    av_channel_layout_default(&input, std::max(1, parameters->ch_layout.nb_channels));
  } else {
    av_channel_layout_copy(&input, &parts->decoder->ch_layout);
  }
  AVChannelLayout output = {};
  av_channel_layout_default(&output, channels);
  SwrContext* resampler = nullptr;
  // Converts from the decoder's format, rate and layout to packed floats at kSampleRate, so every
  // frame arrives interleaved as held_ and read expect.
  const int configured = swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_FLT, kSampleRate, &input,
                                             parts->decoder->sample_fmt, parts->decoder->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&input);
  av_channel_layout_uninit(&output);
  parts->resampler.reset(resampler);
  if (configured < 0) return fail(avErrorText("Could not set up the sound conversion", configured));
  if (int code = swr_init(parts->resampler.get()); code < 0) {
    return fail(avErrorText("Could not set up the sound conversion", code));
  }
  return Opened(std::unique_ptr<AudioDecoder>(new AudioDecoder(std::move(parts), channels)));
}

Status AudioDecoder::seekBefore(std::int64_t position) {
  const double seconds = std::max(0.0, static_cast<double>(position) / kSampleRate - kPrerollSeconds);
  const auto stamp = static_cast<std::int64_t>(seconds * AV_TIME_BASE);
  int sought = avformat_seek_file(parts_->opened.input.get(), -1, std::numeric_limits<std::int64_t>::min(), stamp,
                                  stamp, 0);
  if (sought < 0) sought = avformat_seek_file(parts_->opened.input.get(), -1, 0, 0, 0, AVSEEK_FLAG_BYTE);
  if (sought < 0) return fail(avErrorText("Could not seek in the recording's sound", sought));
  avcodec_flush_buffers(parts_->decoder.get());
  // Samples the resampler still holds belong to the old position.
  swr_close(parts_->resampler.get());
  if (int code = swr_init(parts_->resampler.get()); code < 0) {
    return fail(avErrorText("Could not restart the sound conversion", code));
  }
  // With next_position_ cleared, the first frame after the seek is placed by its own timestamp;
  // clearing ended_ lets decoding resume after an earlier end.
  parts_->draining = false;
  held_.clear();
  held_start_ = 0;
  next_position_.reset();
  ended_ = false;
  return done();
}

// Feeds packets of the audio stream while the codec answers EAGAIN and drops packets of other
// streams. At end of file a null packet starts draining; after that, EAGAIN or EOF ends the
// stream.
Result<bool> AudioDecoder::decodeNext() {
  Parts& parts = *parts_;
  AVFrame& frame = *parts.frame;
  for (;;) {
    const int received = avcodec_receive_frame(parts.decoder.get(), &frame);
    if (received == 0) break;
    if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && parts.draining)) {
      ended_ = true;
      return false;
    }
    if (received != AVERROR(EAGAIN)) return fail(avErrorText("Could not decode the recording's sound", received));
    const int read = av_read_frame(parts.opened.input.get(), parts.packet.get());
    if (read == AVERROR_EOF) {
      parts.draining = true;
      avcodec_send_packet(parts.decoder.get(), nullptr);
      continue;
    }
    if (read < 0) return fail(avErrorText("Could not read the recording's sound", read));
    if (parts.packet->stream_index == parts.opened.stream) {
      const int sent = avcodec_send_packet(parts.decoder.get(), parts.packet.get());
      // A damaged packet becomes a moment of silence, as in any player.
      if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
        av_packet_unref(parts.packet.get());
        return fail(avErrorText("Could not decode the recording's sound", sent));
      }
    }
    av_packet_unref(parts.packet.get());
  }
  parts.decoded_any = true;

  // swr_get_out_samples bounds this frame's output including samples the resampler still holds.
  const int capacity = swr_get_out_samples(parts.resampler.get(), frame.nb_samples);
  parts.converted.resize(static_cast<std::size_t>(std::max(capacity, 0)) * channels_);
  auto* out = reinterpret_cast<std::uint8_t*>(parts.converted.data());
  const int made = swr_convert(parts.resampler.get(), &out, capacity,
                               const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
  const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
  av_frame_unref(&frame);
  if (made < 0) return fail(avErrorText("Could not convert the recording's sound", made));

  // Converts the stamp to a sample position: with time base 1/1000, stamp 1500 gives 72000. It
  // replaces the predicted position only when more than kGapSamples (960) off, so millisecond
  // rounding of 48 samples leaves frames joined.
  if (stamp != AV_NOPTS_VALUE) {
    const AVRational base = parts.opened.input->streams[parts.opened.stream]->time_base;
    const auto stamped = static_cast<std::int64_t>(std::llround(static_cast<double>(stamp) * av_q2d(base) * kSampleRate));
    if (!next_position_ || std::llabs(stamped - *next_position_) > kGapSamples) next_position_ = stamped;
  } else if (!next_position_) {
    next_position_ = 0;
  }
  const std::int64_t position = *next_position_;
  next_position_ = position + made;

  // An empty buffer starts at the frame, a gap is filled with silence, and an overlap drops the
  // frame's first samples. With held_ ending at 1000 and 960 samples at 980, skip is 20.
  const std::int64_t heldEnd = held_start_ + static_cast<std::int64_t>(held_.size() / channels_);
  std::int64_t skip = 0;
  if (held_.empty()) {
    held_start_ = position;
  } else if (position > heldEnd) {
    held_.resize(held_.size() + static_cast<std::size_t>(position - heldEnd) * channels_, 0.0f);
  } else {
    skip = std::min<std::int64_t>(heldEnd - position, made);
  }
  held_.insert(held_.end(), parts.converted.begin() + skip * channels_,
               parts.converted.begin() + static_cast<std::ptrdiff_t>(made) * channels_);
  return true;
}

Status AudioDecoder::read(std::int64_t from, std::int64_t to, std::vector<float>& out) {
  if (to <= from) return done();
  const std::int64_t heldEnd = held_start_ + static_cast<std::int64_t>(held_.size() / channels_);
  // A read follows on when from lies in held_ or up to the predicted next frame. A fresh decoder
  // read below kNoSeekBelow (9600 samples) decodes from the start; anything else seeks.
  const bool follows = next_position_ && from >= held_start_ && from <= std::max(heldEnd, *next_position_);
  const bool fresh = !parts_->decoded_any && from < kNoSeekBelow;
  if (!follows && !fresh) {
    if (Status sought = seekBefore(from); !sought) return sought;
  }
  while (from < to) {
    if (!held_.empty()) {
      const std::int64_t start = held_start_;
      const std::int64_t end = start + static_cast<std::int64_t>(held_.size() / channels_);
      if (from < start) {
        // Before the first sound after a seek, or the file's start: silence.
        const std::int64_t upTo = std::min(to, start);
        out.resize(out.size() + static_cast<std::size_t>(upTo - from) * channels_, 0.0f);
        from = upTo;
        continue;
      }
      if (from < end) {
        const std::int64_t upTo = std::min(to, end);
        const auto first = held_.begin() + (from - start) * channels_;
        out.insert(out.end(), first, first + (upTo - from) * channels_);
        from = upTo;
        continue;
      }
      // Everything held lies before from; the next decoded frame restarts held_ at its own
      // position.
      held_.clear();
    }
    if (ended_) {
      out.resize(out.size() + static_cast<std::size_t>(to - from) * channels_, 0.0f);
      break;
    }
    auto more = decodeNext();
    if (!more) return std::move(more).takeError();
  }
  // Keep what lies past this read for the next one.
  const std::int64_t start = held_start_;
  const std::int64_t end = start + static_cast<std::int64_t>(held_.size() / channels_);
  // Trimming held_ to start at to lets the next read from to follow on without a seek.
  if (to >= end) {
    held_.clear();
    held_start_ = to;
  } else if (to > start) {
    held_.erase(held_.begin(), held_.begin() + (to - start) * channels_);
    held_start_ = to;
  }
  return done();
}

}  // namespace kavio::codec
