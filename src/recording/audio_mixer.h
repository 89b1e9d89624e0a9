#pragma once
// Puts the microphone and the system audio on the recording's timeline and
// sums them into the one 48 kHz stereo track of the file, as the page mixes
// its audio tracks into one.
//
// Timing. Each source's sound is placed by its own sample count, anchored to
// the monotonic clock the picture uses: the backend stamps every chunk with
// the moment it was captured (noisy by a few milliseconds), and a slow
// filter of those stamps against the count follows the device clock, which
// runs a little faster or slower than the monotonic one. Where the sound in
// hand and its place on the timeline drift apart, libswresample stretches or
// squeezes it by at most half a percent (inaudible) until they agree again;
// a jump beyond 100 ms (sound lost by the server, a stalled device) is filled
// with silence or cut instead.
//
// Threading: push() runs on the capture backend's thread, the mix calls on
// the recording worker; one lock guards everything.
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/audio_capture.h"
#include "codec/av_handles.h"
#include "recording/recording_clock.h"

namespace kavio::recording {

struct MixerTiming {
  // A source this far behind the clock is padded with silence instead of
  // being waited for any longer; sound of it that comes later is cut.
  Nanoseconds longest_wait{std::chrono::milliseconds(400)};
};

class AudioMixer final : public audio::AudioChunkSink {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // `clock` must outlive the mixer. Chunks of sources not listed are ignored.
  AudioMixer(const RecordingClock& clock, const std::vector<audio::AudioSource>& sources, MixerTiming timing = {});

  void audioArrived(const audio::AudioChunk& chunk) override;

  // Appends to `out` (interleaved stereo) the mix from where the last call
  // stopped to where every source has delivered, or to `longest_wait` before
  // `recordedNow` when a source lags further.
  void mixAvailable(Nanoseconds recordedNow, std::vector<float>& out);
  // Appends the mix up to `recordedEnd`, sources that fell short padded with
  // silence; for the end of the recording.
  void mixUntil(Nanoseconds recordedEnd, std::vector<float>& out);
  // Whether every source has delivered sound up to `recorded`.
  bool deliveredUntil(Nanoseconds recorded) const;

 private:
  struct Lane {
    audio::AudioSource source;
    audio::AudioFormat format;
    codec::ResamplerHandle resampler;
    // The monotonic time of the lane's first sample by its count, the input
    // frames counted since, and the filtered offset of the stamps from it.
    WallTime anchor{};
    std::int64_t frames_in = 0;
    double offset_ns = 0;
    bool anchored = false;
    // Whether sound of this lane was placed yet: the first chunk goes exactly
    // to its place, with silence before it, instead of being stretched there.
    bool placed = false;
    // Converted sound not mixed yet: it starts at the mix position.
    std::vector<float> pending;
    std::int64_t pendingEnd(std::int64_t mixed) const { return mixed + std::int64_t(pending.size()) / kChannels; }
  };

  bool prepareResampler(Lane& lane, const audio::AudioFormat& format);
  WallTime smoothedStart(Lane& lane, WallTime stamped, std::int64_t frames);
  void place(Lane& lane, const float* samples, std::int64_t frames, double position);
  void mixTo(std::int64_t target, std::vector<float>& out);

  const RecordingClock& clock_;
  MixerTiming timing_;
  mutable std::mutex mutex_;
  std::vector<Lane> lanes_;
  std::int64_t mixed_ = 0;  // timeline frames handed out so far
};

}  // namespace kavio::recording
