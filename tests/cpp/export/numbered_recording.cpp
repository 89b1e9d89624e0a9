/*
 * Writes WebM test recordings whose frames encode their own index as bright and dark blocks,
 * optionally with a stereo tone, and reads those marks back from decoded pictures and sound. The
 * video encoder, the optional audio encoder and the muxer are opened first, and every stream is
 * added before begin(). Each frame is then painted in BGRA, converted, encoded and followed by its
 * share of tone. The video encoder is flushed and the audio finished before end(). numberShown
 * reads the middle row of a decoded frame, while rmsLevel and pitchHz read only the first channel
 * of decoded sound.
 */
#include "numbered_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "codec/audio_encoder.h"
#include "codec/frame_converter.h"
#include "codec/webm_muxer.h"
#include "lib/store/posix_file.h"

namespace kavio::exporter::testing {
namespace {

// Turns a failed Result or Status into an exception, so writeNumberedRecording stops at the first
// error.
template <class T>
T orThrow(Result<T> result) {
  if (!result) throw std::runtime_error(result.error());
  return std::move(*result);
}

void orThrow(const Status& status) {
  if (!status) throw std::runtime_error(status.error());
}

}  // namespace

// Steps once per whole second: at 2.5 s, floor gives 2, so the tone is 200 + 200 = 400 Hz.
double toneHzAt(double seconds) { return 200 + 100 * std::floor(seconds); }

void writeNumberedRecording(const std::filesystem::path& file, const NumberedRecording& recording) {
  // O_TRUNC empties an existing file, so a rerun starts from nothing.
  store::FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.isOpen()) throw std::runtime_error("cannot create " + file.string());
  // Kept as a lambda because the shrink step opens a second encoder with the same settings at half
  // the size.
  auto openVideo = [&](int width, int height) {
    return orThrow(codec::openSoftwareVideoEncoder({.codec = recording.codec,
                                                     .width = width,
                                                     .height = height,
                                                     .frame_rate = recording.frame_rate,
                                                     .bits_per_second = 2'000'000,
                                                     .keyframe_interval = recording.frame_rate,
                                                     .threads = 1,
                                                     .speed = 8}));
  };
  auto video = openVideo(recording.width, recording.height);
  std::unique_ptr<codec::AudioEncoder> audio;
  if (recording.sound) audio = orThrow(codec::AudioEncoder::open({}));
  auto muxer = orThrow(codec::WebmMuxer::open(fd.get()));
  const int videoStream = orThrow(muxer->addStream(*video));
  // -1 marks that there is no audio stream; toAudio is only called when audio exists.
  const int audioStream = audio ? orThrow(muxer->addStream(*audio)) : -1;
  orThrow(muxer->begin());
  auto toVideo = [&](AVPacket& packet) { return muxer->write(videoStream, packet); };
  auto toAudio = [&](AVPacket& packet) { return muxer->write(audioStream, packet); };

  auto converter = std::make_unique<codec::FrameConverter>(recording.width, recording.height);
  auto frame = orThrow(converter->makeOutputFrame());
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(recording.width) * recording.height * 4);
  // Whole samples per frame at 48 kHz, 1600 at 30 fps; the stereo buffer below holds twice that.
  const int samplesPerFrame = 48000 / recording.frame_rate;
  double phase = 0;
  std::int64_t sample = 0;
  for (int number = 0; number < recording.frames; ++number) {
    // Flushing with nullptr drains the first encoder's packets into the muxer before the half-size
    // encoder's output follows on the same stream.
    if (number == recording.shrink_from) {
      // The same stream goes on from a second encoder's keyframe.
      orThrow(video->encode(nullptr, toVideo));
      video = openVideo(recording.width / 2, recording.height / 2);
      converter = std::make_unique<codec::FrameConverter>(recording.width / 2, recording.height / 2);
      frame = orThrow(converter->makeOutputFrame());
    }
    for (int y = 0; y < recording.height; ++y) {
      for (int x = 0; x < recording.width; ++x) {
        // Splits each row into kNumberBlocks equal bands: at width 320 each band is 32 columns
        // wide, so x 100 falls in block 3.
        const int block = x * kNumberBlocks / recording.width;
        // Block i is bright when bit i of the frame number is set: frame 5, binary 101, lights
        // blocks 0 and 2.
        const std::uint8_t value = (number >> block) & 1 ? 235 : 20;
        std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * recording.width + x) * 4];
        pixel[0] = pixel[1] = pixel[2] = value;
        pixel[3] = 255;
      }
    }
    orThrow(converter->convert({pixels.data(), recording.width, recording.height,
                                static_cast<std::size_t>(recording.width) * 4, codec::PackedOrder::bgra},
                               *frame));
    frame->pts = number;
    orThrow(video->encode(frame.get(), toVideo));
    if (!audio) continue;
    std::vector<float> tone(static_cast<std::size_t>(samplesPerFrame) * 2);
    // sample keeps counting across frames and phase keeps accumulating, so the tone runs on
    // without a jump where frames meet and where the pitch steps.
    for (int at = 0; at < samplesPerFrame; ++at, ++sample) {
      // Each sample advances the phase by 2π f / 48000; at 200 Hz a full cycle takes 240 samples.
      phase += 2 * M_PI * toneHzAt(static_cast<double>(sample) / 48000) / 48000;
      const auto value = static_cast<float>(recording.amplitude * std::sin(phase));
      tone[at * 2] = tone[at * 2 + 1] = value;
    }
    orThrow(audio->encode(tone, toAudio));
  }
  // Flushes the last video packets, then the audio encoder, before the muxer closes the file.
  orThrow(video->encode(nullptr, toVideo));
  if (audio) orThrow(audio->finish(toAudio));
  orThrow(muxer->end());
}

int numberShown(const codec::testing::RgbFrame& frame) {
  int number = 0;
  for (int block = 0; block < kNumberBlocks; ++block) {
    // Reads each block at its centre column on the middle row: at width 320, block 0 is read at x
    // 16 and block 9 at x 304.
    const int x = (2 * block + 1) * frame.width / (2 * kNumberBlocks);
    // Green above 128 separates the bright blocks from the dark ones after decoding.
    if (frame.at(x, frame.height / 2).g > 128) number |= 1 << block;
  }
  return number;
}

double rmsLevel(const codec::testing::DecodedSound& sound, double from, double to) {
  // Clamps the window to the start of the sound and to the samples present; an empty or reversed
  // window returns 0 rather than dividing by zero.
  const auto first = static_cast<std::size_t>(std::max(0.0, from) * sound.sample_rate);
  const auto last = std::min(static_cast<std::size_t>(to * sound.sample_rate), sound.samples.size() / sound.channels);
  if (last <= first) return 0;
  double sum = 0;
  for (std::size_t at = first; at < last; ++at) {
    // Reads only the first channel of the interleaved samples.
    const double value = sound.samples[at * sound.channels];
    sum += value * value;
  }
  return std::sqrt(sum / static_cast<double>(last - first));
}

double pitchHz(const codec::testing::DecodedSound& sound, double from, double to) {
  const auto first = static_cast<std::size_t>(from * sound.sample_rate);
  const auto last = std::min(static_cast<std::size_t>(to * sound.sample_rate), sound.samples.size() / sound.channels);
  int crossings = 0;
  // Counts upward zero crossings, one per cycle: 100 crossings in a 0.5 s window at 48 kHz give
  // 100 * 48000 / 24000 = 200 Hz.
  for (std::size_t at = first + 1; at < last; ++at) {
    const float before = sound.samples[(at - 1) * sound.channels], now = sound.samples[at * sound.channels];
    if (before < 0 && now >= 0) ++crossings;
  }
  return last > first ? crossings * static_cast<double>(sound.sample_rate) / static_cast<double>(last - first) : 0;
}

}  // namespace kavio::exporter::testing
