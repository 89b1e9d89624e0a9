// The mixer against generated sound from simulated devices whose clocks run
// fast or slow, stamped with jitter as a real server stamps it: every burst
// must land where the monotonic clock says it happened.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "recording/audio_mixer.h"

namespace kavio::recording {
namespace {

using namespace std::chrono_literals;
using audio::AudioSource;

constexpr float kBurstLevel = 0.8f;
constexpr auto kBurstLength = 5ms;

// A capture device: its own sample clock, `ppm` parts per million off the
// monotonic one, chunks of 10 ms stamped up to ±3 ms off, and bursts of sound
// at chosen monotonic times.
class SimulatedDevice {
 public:
  SimulatedDevice(AudioSource source, int rate, int channels, double ppm, WallTime origin)
      : source_(source), rate_(rate), channels_(channels), ppm_(ppm), origin_(origin) {}

  void burstAt(WallTime when) { bursts_.push_back(when); }

  WallTime captureTime(std::int64_t frame) const {
    return origin_ + Nanoseconds(std::int64_t(double(frame) * 1e9 / (rate_ * (1 + ppm_ / 1e6))));
  }
  WallTime nextChunkEnd() const { return captureTime(frames_ + chunkFrames()); }

  // Delivers the next chunk; returns when it arrives (20 ms after its end).
  WallTime deliver(audio::AudioChunkSink& sink) {
    const std::int64_t count = chunkFrames();
    samples_.assign(std::size_t(count * channels_), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
      const WallTime t = captureTime(frames_ + i);
      for (WallTime burst : bursts_)
        if (t >= burst && t < burst + kBurstLength)
          for (int c = 0; c < channels_; ++c) samples_[std::size_t(i * channels_ + c)] = kBurstLevel;
    }
    const auto jitter = Nanoseconds(std::int64_t(std::uniform_real_distribution<>(-3e6, 3e6)(random_)));
    sink.audioArrived({source_, {rate_, channels_}, samples_, captureTime(frames_) + jitter});
    frames_ += count;
    return captureTime(frames_) + 20ms;
  }

 private:
  std::int64_t chunkFrames() const { return rate_ / 100; }

  AudioSource source_;
  int rate_;
  int channels_;
  double ppm_;
  WallTime origin_;
  std::int64_t frames_ = 0;
  std::vector<WallTime> bursts_;
  std::vector<float> samples_;
  std::mt19937 random_{7};
};

// Where the bursts begin in the mixed output, in seconds of the timeline.
class OnsetFinder {
 public:
  void scan(const std::vector<float>& mixed) {
    for (std::size_t i = 0; i < mixed.size(); i += AudioMixer::kChannels, ++position_) {
      const bool loud = std::fabs(mixed[i]) >= kBurstLevel / 2;
      if (loud && !wasLoud_) onsets.push_back(double(position_) / AudioMixer::kSampleRate);
      wasLoud_ = loud;
    }
  }
  std::int64_t frames() const { return position_; }
  std::vector<double> onsets;

 private:
  std::int64_t position_ = 0;
  bool wasLoud_ = false;
};

double seconds(Nanoseconds duration) { return std::chrono::duration<double>(duration).count(); }

struct DriftCase {
  const char* name;
  int rate;
  int channels;
  double ppm;
};

TEST(AudioMixer, StaysInStepWithTheClockForTenMinutesWhateverTheDeviceClock) {
  const std::vector<DriftCase> cases = {
      {"exact 48 kHz stereo", 48000, 2, 0},
      {"fast 48 kHz", 48000, 2, 300},
      {"slow 44.1 kHz mono", 44100, 1, -250},
  };
  for (const DriftCase& c : cases) {
    const WallTime origin = WallTime{} + 1h;
    RecordingClock clock;
    clock.start(origin);
    AudioMixer mixer(clock, {AudioSource::systemAudio});
    SimulatedDevice device(AudioSource::systemAudio, c.rate, c.channels, c.ppm, origin);
    std::vector<WallTime> bursts;
    for (int minute = 0; minute <= 10; ++minute) bursts.push_back(origin + 2s + std::chrono::minutes(minute));
    for (WallTime burst : bursts) device.burstAt(burst);

    OnsetFinder finder;
    std::vector<float> mixed;
    WallTime arrived = origin;
    while (arrived < bursts.back() + 2s) {
      arrived = device.deliver(mixer);
      mixed.clear();
      mixer.mixAvailable(*clock.recordedAt(arrived), mixed);
      finder.scan(mixed);
    }
    ASSERT_EQ(finder.onsets.size(), bursts.size()) << c.name;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
      const double expected = seconds(*clock.recordedAt(bursts[i]));
      // The file must stay within 40 ms of the picture; the mixer does far better.
      EXPECT_NEAR(finder.onsets[i], expected, 0.005) << c.name << ", burst at minute " << i;
    }
  }
}

TEST(AudioMixer, MicrophoneAndSystemAudioAddUpOnOneTimeline) {
  const WallTime origin = WallTime{} + 1h;
  RecordingClock clock;
  clock.start(origin + 500ms);  // the first frame waits for the countdown to leave
  AudioMixer mixer(clock, {AudioSource::microphone, AudioSource::systemAudio});
  SimulatedDevice microphone(AudioSource::microphone, 44100, 1, 120, origin);
  SimulatedDevice system(AudioSource::systemAudio, 48000, 2, -80, origin + 3ms);
  microphone.burstAt(origin + 1500ms);
  system.burstAt(origin + 3500ms);

  OnsetFinder finder;
  std::vector<float> mixed;
  WallTime until = origin + 5s;
  while (microphone.nextChunkEnd() < until || system.nextChunkEnd() < until) {
    SimulatedDevice& next = microphone.nextChunkEnd() < system.nextChunkEnd() ? microphone : system;
    const WallTime arrived = next.deliver(mixer);
    mixed.clear();
    if (auto recorded = clock.recordedAt(arrived)) mixer.mixAvailable(*recorded, mixed);
    finder.scan(mixed);
  }
  // Sound from before the first frame is not recorded; each burst is heard
  // at its own time, from either source.
  ASSERT_EQ(finder.onsets.size(), 2u);
  EXPECT_NEAR(finder.onsets[0], 1.0, 0.003);
  EXPECT_NEAR(finder.onsets[1], 3.0, 0.003);
}

TEST(AudioMixer, APauseLeavesNoGapAndDropsWhatWasPlayedMeanwhile) {
  const WallTime origin = WallTime{} + 1h;
  RecordingClock clock;
  clock.start(origin);
  AudioMixer mixer(clock, {AudioSource::systemAudio});
  SimulatedDevice device(AudioSource::systemAudio, 48000, 2, 0, origin);
  device.burstAt(origin + 2s);   // recorded at 2 s
  device.burstAt(origin + 5s);   // inside the pause: not recorded
  device.burstAt(origin + 9s);   // after the pause of 3 s to 8 s: recorded at 4 s

  OnsetFinder finder;
  std::vector<float> mixed;
  bool paused = false, resumed = false;
  WallTime arrived = origin;
  while (arrived < origin + 11s) {
    arrived = device.deliver(mixer);
    if (!paused && arrived >= origin + 3s) clock.pause(origin + 3s), paused = true;
    if (!resumed && arrived >= origin + 8s) clock.resume(origin + 8s), resumed = true;
    mixed.clear();
    mixer.mixAvailable(clock.recordedAt(arrived).value_or(3s), mixed);
    finder.scan(mixed);
  }
  ASSERT_EQ(finder.onsets.size(), 2u);
  EXPECT_NEAR(finder.onsets[0], 2.0, 0.003);
  EXPECT_NEAR(finder.onsets[1], 4.0, 0.012);  // one 10 ms chunk may straddle the resume
  mixed.clear();
  mixer.mixUntil(6s, mixed);
  finder.scan(mixed);
  EXPECT_EQ(finder.frames(), 6 * AudioMixer::kSampleRate) << "six recorded seconds, the pause left out";
}

TEST(AudioMixer, AStalledSourceIsPaddedWithSilenceAndPlacedRightWhenItReturns) {
  const WallTime origin = WallTime{} + 1h;
  RecordingClock clock;
  clock.start(origin);
  MixerTiming timing;
  AudioMixer mixer(clock, {AudioSource::microphone, AudioSource::systemAudio}, timing);
  SimulatedDevice microphone(AudioSource::microphone, 48000, 1, 0, origin);
  SimulatedDevice system(AudioSource::systemAudio, 48000, 2, 0, origin);
  system.burstAt(origin + 3s);
  microphone.burstAt(origin + 4500ms);

  struct Nowhere final : audio::AudioChunkSink {
    void audioArrived(const audio::AudioChunk&) override {}
  } nowhere;
  OnsetFinder finder;
  std::vector<float> mixed;
  while (system.nextChunkEnd() < origin + 6s) {
    const WallTime arrived = system.deliver(mixer);
    // The microphone stalls from 1 s to 4 s: its sound of that time never comes.
    while (microphone.nextChunkEnd() < arrived) {
      const bool stalled = microphone.nextChunkEnd() > origin + 1s && microphone.nextChunkEnd() < origin + 4s;
      microphone.deliver(stalled ? static_cast<audio::AudioChunkSink&>(nowhere) : mixer);
    }
    mixed.clear();
    const Nanoseconds now = *clock.recordedAt(arrived);
    mixer.mixAvailable(now, mixed);
    finder.scan(mixed);
    // The mix never waits longer than it was told to for the missing source.
    EXPECT_GE(finder.frames(), (now - timing.longest_wait).count() * AudioMixer::kSampleRate / 1'000'000'000 - 1);
  }
  ASSERT_EQ(finder.onsets.size(), 2u);
  EXPECT_NEAR(finder.onsets[0], 3.0, 0.003);
  EXPECT_NEAR(finder.onsets[1], 4.5, 0.003);
}

}  // namespace
}  // namespace kavio::recording
