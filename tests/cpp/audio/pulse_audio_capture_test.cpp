// The PulseAudio backend against a real server (with-pulse.sh): the system
// audio is what the default output plays, the microphone is the default
// input, and missing pieces become notices instead of failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "audio/pulse/pulse_audio_capture.h"

namespace kavio::audio {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A sink shared between the capture's delivery thread and the test thread, with every member read
// and written under mutex_. It sums squared samples for an RMS level, counts frames, keeps the
// latest format, and remembers the first and last chunk stamps.
class Collector final : public AudioChunkSink {
 public:
  void audioArrived(const AudioChunk& chunk) override {
    std::lock_guard lock(mutex_);
    for (float sample : chunk.samples) energy_ += double(sample) * sample;
    values_ += chunk.samples.size();
    // Frames are interleaved samples divided by channels, so 960 stereo samples make 480 frames.
    frames_ += std::int64_t(chunk.samples.size()) / chunk.format.channels;
    format_ = chunk.format;
    if (!first_) first_ = chunk.captured_at;
    last_ = chunk.captured_at;
    lastFrames_ = std::int64_t(chunk.samples.size()) / chunk.format.channels;
  }
  double rms() {
    std::lock_guard lock(mutex_);
    // The level is zero before any chunk arrives, so an empty take fails the loudness checks
    // instead of dividing by zero.
    return values_ ? std::sqrt(energy_ / double(values_)) : 0;
  }
  std::int64_t frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  AudioFormat format() {
    std::lock_guard lock(mutex_);
    return format_;
  }
  // How far the stamps drift from the sample count over the whole take.
  double stampDriftSeconds() {
    std::lock_guard lock(mutex_);
    // It needs at least one chunk, because first_ and last_ are set only when a chunk arrives.
    const double stamped = std::chrono::duration<double>(*last_ - *first_).count();
    // The last chunk's frames are left out because the span from the first stamp to the last
    // covers one chunk fewer. For example, 100 chunks of 480 frames at 48000 Hz count (48000 -
    // 480) / 48000 = 0.99 s, which is 99 gaps of 10 ms.
    const double counted = double(frames_ - lastFrames_) / format_.sample_rate;
    return stamped - counted;
  }

 private:
  std::mutex mutex_;
  double energy_ = 0;
  std::size_t values_ = 0;
  std::int64_t frames_ = 0;
  std::int64_t lastFrames_ = 0;
  AudioFormat format_;
  std::optional<Clock::time_point> first_, last_;
};

// Builds an interleaved 16-bit 440 Hz sine at amplitude 16000, with the same value for each
// channel. At 48000 Hz, 2 channels and 2 s, that is 192000 samples.
std::vector<std::int16_t> tone(int rate, int channels, double seconds) {
  std::vector<std::int16_t> samples;
  for (int i = 0; i < int(rate * seconds); ++i)
    for (int c = 0; c < channels; ++c) samples.push_back(std::int16_t(16000 * std::sin(2 * M_PI * 440 * i / rate)));
  return samples;
}

// Plays two seconds of a tone through the default output.
void playTone() {
  const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 2};
  int error = 0;
  // Null server and device names select the default server and the default output.
  pa_simple* player = pa_simple_new(nullptr, "kavio-test", PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr, nullptr, &error);
  ASSERT_NE(player, nullptr) << pa_strerror(error);
  const auto samples = tone(48000, 2, 2.0);
  EXPECT_EQ(pa_simple_write(player, samples.data(), samples.size() * sizeof(std::int16_t), &error), 0);
  pa_simple_drain(player, &error);
  pa_simple_free(player);
}

TEST(PulseAudioCapture, SystemAudioIsWhatTheDefaultOutputPlays) {
  Collector collected;
  auto capture = makePulseAudioCapture({.system_audio = true}, collected);
  EXPECT_TRUE(capture->capturing(AudioSource::systemAudio));
  EXPECT_FALSE(capture->capturing(AudioSource::microphone));
  EXPECT_TRUE(capture->notices().empty());
  playTone();
  // Destroying the capture ends delivery, so the count read next is final; the sleep and recheck
  // at the end confirm that.
  capture.reset();  // no chunk arrives after this
  const std::int64_t frames = collected.frames();
  EXPECT_EQ(collected.format().sample_rate, 48000);
  EXPECT_EQ(collected.format().channels, 2);
  // The floor of 72000 frames is 1.5 s at 48000 Hz, below the two seconds played.
  EXPECT_GE(frames, 48000 * 3 / 2) << "the two seconds played, and more";
  EXPECT_GT(collected.rms(), 0.1) << "the tone was heard";
  EXPECT_LT(std::abs(collected.stampDriftSeconds()), 0.05) << "the stamps follow the sample count";
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(collected.frames(), frames);
}

TEST(PulseAudioCapture, TheMicrophoneIsTheDefaultInput) {
  // The test writes its tone into this pipe, and the capture reads it back as the default input.
  const char* pipe = std::getenv("KAVIO_TEST_MICROPHONE_PIPE");
  ASSERT_NE(pipe, nullptr) << "run under with-pulse.sh";
  Collector collected;
  auto capture = makePulseAudioCapture({.microphone = true, .system_audio = true}, collected);
  EXPECT_TRUE(capture->capturing(AudioSource::microphone));
  EXPECT_TRUE(capture->capturing(AudioSource::systemAudio));
  const int speaker = ::open(pipe, O_WRONLY | O_CLOEXEC);
  ASSERT_GE(speaker, 0);
  const auto samples = tone(48000, 1, 1.5);
  std::size_t written = 0;
  const auto start = Clock::now();
  // Fed in real time, as a microphone delivers.
  while (written < samples.size()) {
    // 4800 mono samples are 100 ms at 48000 Hz and 2 bytes each. After each write the loop sleeps
    // until the wall time those samples would take, so 1.5 s of tone lasts about 1.5 s.
    const std::size_t piece = std::min<std::size_t>(4800, samples.size() - written);
    ASSERT_EQ(::write(speaker, samples.data() + written, piece * 2), ssize_t(piece * 2));
    written += piece;
    std::this_thread::sleep_until(start + std::chrono::milliseconds(written * 1000 / 48000));
  }
  ::close(speaker);
  // The pause gives the last written audio time to reach the capture before it is destroyed.
  std::this_thread::sleep_for(200ms);
  capture.reset();
  EXPECT_GT(collected.rms(), 0.05);
}

TEST(PulseAudioCapture, AMonitorAsTheDefaultInputIsNoMicrophone) {
  // A machine without a microphone makes an output's monitor the default
  // input: taking it would record the system audio a second time.
  ASSERT_EQ(std::system("pactl set-default-source kavio_speakers.monitor"), 0);
  Collector collected;
  auto capture = makePulseAudioCapture({.microphone = true}, collected);
  EXPECT_FALSE(capture->capturing(AudioSource::microphone));
  EXPECT_EQ(capture->notices(), std::vector<std::string>{kNoMicrophone});
  // Restores the default input so that later tests find the microphone again.
  ASSERT_EQ(std::system("pactl set-default-source kavio_microphone"), 0);
}

TEST(PulseAudioCapture, WithoutAServerEverySoundIsMissingAndSaysSoQuickly) {
  // The old value is saved for restoring later, but an unset variable comes back as an empty
  // string rather than unset.
  const std::string server = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
  ::setenv("PULSE_SERVER", "unix:/nonexistent/kavio-no-server", 1);
  Collector collected;
  const auto start = Clock::now();
  auto capture = makePulseAudioCapture({.microphone = true, .system_audio = true}, collected);
  // A socket path that does not exist must fail within a second, not wait out a connection
  // timeout.
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_FALSE(capture->capturing(AudioSource::microphone));
  EXPECT_FALSE(capture->capturing(AudioSource::systemAudio));
  // A missing server gives one notice in all, not one notice for each source.
  EXPECT_EQ(capture->notices(), std::vector<std::string>{kNoAudioServer});
  ::setenv("PULSE_SERVER", server.c_str(), 1);
}

}  // namespace
}  // namespace kavio::audio
