#pragma once
// Reads a media file back with libavformat/libavcodec for the tests: every
// packet's timing, and the decoded pictures as RGB for colour checks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codec/av_handles.h"

namespace kavio::codec::testing {

struct ReadPacket {
  int stream = 0;
  std::int64_t pts_ms = 0;
  bool key = false;
  std::int64_t size = 0;
};

struct ReadStream {
  std::string codec;  // "vp9", "opus", ...
  int width = 0;
  int height = 0;
  int channels = 0;
};

struct RgbPixel {
  int r = 0, g = 0, b = 0;
};

struct MediaContents {
  std::vector<ReadStream> streams;
  std::vector<ReadPacket> packets;
  // The centre pixel of every decoded video frame, in order.
  std::vector<RgbPixel> frame_centres;
  // Decoder complaints and read errors; empty for a clean file.
  std::vector<std::string> errors;
};

MediaContents readMedia(const std::filesystem::path& file);

// The colour of pixel (x, y) of a decoded frame as a BT.709 player shows it.
RgbPixel rgbPixelAt(const AVFrame& frame, int x, int y, ScalerHandle& scaler);

// One decoded video frame as packed RGB, converted by the matrix the file declares.
struct RgbFrame {
  int width = 0;
  int height = 0;
  std::int64_t pts_ms = 0;
  std::vector<std::uint8_t> rgb;  // rows of width * 3 bytes
  RgbPixel at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Every frame of the first video stream, in order; empty when unreadable.
std::vector<RgbFrame> readFrames(const std::filesystem::path& file);

// The first audio stream decoded to interleaved float samples.
struct DecodedSound {
  int channels = 0;
  int sample_rate = 0;
  std::vector<float> samples;
};
// nullopt when the file has no audio stream.
std::optional<DecodedSound> readSound(const std::filesystem::path& file);

}  // namespace kavio::codec::testing
