#pragma once
// Recordings made for the export tests: every frame shows its own number as
// a row of black and white blocks (bit i in block i), so a decoded frame
// tells which source frame it came from, and the sound is a tone whose pitch
// steps up every second (200 Hz in the first, 300 Hz in the next...), so a
// stretch of sound tells where in the source it came from.
#include <filesystem>

#include "codec/media_reader.h"
#include "codec/video_encoder.h"

namespace kavio::exporter::testing {

struct NumberedRecording {
  int frames = 150;
  int width = 320;
  int height = 180;
  int frame_rate = 30;
  codec::VideoCodec codec = codec::VideoCodec::vp8;
  bool sound = true;
  double amplitude = 0.3;
  // From this frame on the pictures are half as wide and high (a new
  // keyframe); -1 keeps one size throughout.
  int shrink_from = -1;
};

inline constexpr int kNumberBlocks = 10;

void writeNumberedRecording(const std::filesystem::path& file, const NumberedRecording& recording);

// The number a decoded frame shows.
int numberShown(const codec::testing::RgbFrame& frame);

// The tone's pitch at source time t.
double toneHzAt(double seconds);

// RMS level of samples [from, to) seconds of the first channel.
double rmsLevel(const codec::testing::DecodedSound& sound, double from, double to);

// The dominant pitch of [from, to) seconds of the first channel, from its zero crossings.
double pitchHz(const codec::testing::DecodedSound& sound, double from, double to);

}  // namespace kavio::exporter::testing
