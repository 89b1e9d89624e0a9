#include "recording/audio_mixer.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace kavio::recording {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;
// Each stamp moves the offset estimate by this share of its error: about
// two seconds of chunks to follow a change, so the stamps' jitter averages
// out while a drift of a tenth of a percent still lags by under 2 ms.
constexpr double kStampSmoothing = 0.005;
// A stamp this far from the estimate is a jump, not jitter: start afresh.
constexpr double kJumpNanoseconds = 250e6;
// Beyond this, sound is placed by silence or a cut rather than by stretching.
constexpr std::int64_t kHardCorrectionFrames = AudioMixer::kSampleRate / 10;
// Differences smaller than this are left alone.
constexpr std::int64_t kSoftCorrectionFrames = AudioMixer::kSampleRate / 1000;
// Stretching spreads a correction over a second of output, half a percent
// of it at most: 240 frames in 48,000.
constexpr int kCorrectionDistance = AudioMixer::kSampleRate;
constexpr int kLargestCorrection = AudioMixer::kSampleRate / 200;

std::int64_t framesAt(Nanoseconds recorded) {
  return recorded.count() * AudioMixer::kSampleRate / std::int64_t(kNanosecondsPerSecond);
}

}  // namespace

AudioMixer::AudioMixer(const RecordingClock& clock, const std::vector<audio::AudioSource>& sources, MixerTiming timing)
    : clock_(clock), timing_(timing) {
  for (audio::AudioSource source : sources) lanes_.push_back(Lane{source, {}, {}, {}, 0, 0, false, false, {}});
}

bool AudioMixer::prepareResampler(Lane& lane, const audio::AudioFormat& format) {
  if (lane.resampler && lane.format.sample_rate == format.sample_rate && lane.format.channels == format.channels) {
    return true;
  }
  lane.resampler.reset();
  lane.anchored = false;
  if (format.sample_rate < 1 || format.channels < 1) return false;
  AVChannelLayout in{}, out{};
  av_channel_layout_default(&in, format.channels);
  av_channel_layout_default(&out, kChannels);
  SwrContext* resampler = nullptr;
  const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, kSampleRate, &in, AV_SAMPLE_FMT_FLT,
                                       format.sample_rate, 0, nullptr);
  codec::ResamplerHandle owned(resampler);
  if (made < 0 || swr_init(resampler) < 0) return false;
  lane.resampler = std::move(owned);
  lane.format = format;
  return true;
}

WallTime AudioMixer::smoothedStart(Lane& lane, WallTime stamped, std::int64_t frames) {
  const auto countedNs = [&] {
    return Nanoseconds(std::int64_t(double(lane.frames_in) * kNanosecondsPerSecond / lane.format.sample_rate));
  };
  if (lane.anchored) {
    const double error = double((stamped - (lane.anchor + countedNs())).count());
    if (std::abs(error - lane.offset_ns) > kJumpNanoseconds) lane.anchored = false;
    else lane.offset_ns += (error - lane.offset_ns) * kStampSmoothing;
  }
  if (!lane.anchored) {
    lane.anchor = stamped;
    lane.frames_in = 0;
    lane.offset_ns = 0;
    lane.anchored = true;
  }
  const WallTime start = lane.anchor + countedNs() + Nanoseconds(std::int64_t(lane.offset_ns));
  lane.frames_in += frames;
  return start;
}

void AudioMixer::audioArrived(const audio::AudioChunk& chunk) {
  std::lock_guard lock(mutex_);
  auto lane = std::find_if(lanes_.begin(), lanes_.end(), [&](const Lane& l) { return l.source == chunk.source; });
  if (lane == lanes_.end() || !prepareResampler(*lane, chunk.format)) return;
  const std::int64_t frames = std::int64_t(chunk.samples.size()) / chunk.format.channels;
  if (frames == 0) return;
  const WallTime start = smoothedStart(*lane, chunk.captured_at, frames);
  // Sound from before the first frame or from inside a pause is not recorded.
  const auto recorded = clock_.recordedAt(start);
  if (!recorded) return;
  place(*lane, chunk.samples.data(), frames, double(recorded->count()) * kSampleRate / kNanosecondsPerSecond);
}

void AudioMixer::place(Lane& lane, const float* samples, std::int64_t frames, double position) {
  const std::int64_t queued = swr_get_delay(lane.resampler.get(), kSampleRate);
  const std::int64_t next = lane.pendingEnd(mixed_) + queued;
  const std::int64_t drift = std::llround(position) - next;
  SwrContext* resampler = lane.resampler.get();
  const bool exact = !lane.placed;
  lane.placed = true;
  if (drift > 0 && (exact || drift >= kHardCorrectionFrames)) {
    lane.pending.insert(lane.pending.end(), std::size_t(drift) * kChannels, 0.0f);
  } else if (drift < 0 && (exact || drift <= -kHardCorrectionFrames)) {
    const std::int64_t skip = -drift * lane.format.sample_rate / kSampleRate;
    if (skip >= frames) return;
    samples += skip * lane.format.channels;
    frames -= skip;
  } else if (std::abs(drift) >= kSoftCorrectionFrames) {
    swr_set_compensation(resampler, int(std::clamp<std::int64_t>(drift, -kLargestCorrection, kLargestCorrection)),
                         kCorrectionDistance);
  } else {
    swr_set_compensation(resampler, 0, 0);
  }
  const int room = swr_get_out_samples(resampler, int(frames));
  if (room <= 0) return;
  const std::size_t before = lane.pending.size();
  lane.pending.resize(before + std::size_t(room) * kChannels);
  auto* target = reinterpret_cast<std::uint8_t*>(lane.pending.data() + before);
  const auto* source = reinterpret_cast<const std::uint8_t*>(samples);
  const int converted = swr_convert(resampler, &target, room, &source, int(frames));
  lane.pending.resize(before + std::size_t(std::max(converted, 0)) * kChannels);
}

void AudioMixer::mixTo(std::int64_t target, std::vector<float>& out) {
  if (target <= mixed_) return;
  const std::size_t values = std::size_t(target - mixed_) * kChannels;
  const std::size_t first = out.size();
  out.resize(first + values, 0.0f);
  for (Lane& lane : lanes_) {
    if (lane.pending.size() < values) lane.pending.resize(values, 0.0f);
    for (std::size_t i = 0; i < values; ++i) out[first + i] += lane.pending[i];
    lane.pending.erase(lane.pending.begin(), lane.pending.begin() + std::ptrdiff_t(values));
  }
  // Two loud sources can sum beyond full scale; clip as the page's mix does.
  for (std::size_t i = first; i < out.size(); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  mixed_ = target;
}

void AudioMixer::mixAvailable(Nanoseconds recordedNow, std::vector<float>& out) {
  std::lock_guard lock(mutex_);
  std::int64_t target = framesAt(recordedNow);
  for (const Lane& lane : lanes_) target = std::min(target, lane.pendingEnd(mixed_));
  mixTo(std::max(target, framesAt(recordedNow - timing_.longest_wait)), out);
}

void AudioMixer::mixUntil(Nanoseconds recordedEnd, std::vector<float>& out) {
  std::lock_guard lock(mutex_);
  mixTo(framesAt(recordedEnd), out);
}

bool AudioMixer::deliveredUntil(Nanoseconds recorded) const {
  std::lock_guard lock(mutex_);
  const std::int64_t wanted = framesAt(recorded);
  return std::all_of(lanes_.begin(), lanes_.end(), [&](const Lane& lane) { return lane.pendingEnd(mixed_) >= wanted; });
}

}  // namespace kavio::recording
