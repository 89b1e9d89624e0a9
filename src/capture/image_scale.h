#pragma once
// Downscaling of capture pictures with a triangle (linear) filter whose
// support widens with the reduction, so every source pixel contributes (no
// aliasing of thin text when a 4K screen becomes a 1080p frame).
#include <cstdint>
#include <vector>

#include "capture/facility.h"

namespace kavio::capture {

// The height that keeps the aspect when the width becomes `newWidth`:
// round(newWidth / width * height) in single precision, halves away from
// zero, clamped to 32 bits and never 0, so a 5120 x 1 strip still makes a
// 1920 x 1 picture. `width` must not be 0.
std::uint32_t scaledHeight(std::uint32_t width, std::uint32_t height, std::uint32_t newWidth);

// One axis of the filter: for output pixel o, `taps` weights (14-bit fixed
// point, summing to exactly 1 << 14) applied from input index start[o] on.
struct AxisFilter {
  std::uint32_t inSize = 0;
  std::uint32_t outSize = 0;
  std::uint32_t taps = 0;
  std::vector<std::uint32_t> start;
  std::vector<std::int16_t> weights;  // outSize * taps
};

AxisFilter makeTriangleFilter(std::uint32_t inSize, std::uint32_t outSize);

// Keeps the filters and the row buffers from frame to frame: the worker
// scales pictures of the same size every 33 ms.
class TriangleScaler {
 public:
  // Writes `source` resized to width x height into `out` (same channel order).
  void resize(const ImageView& source, std::uint32_t width, std::uint32_t height, RgbaImage& out);

 private:
  AxisFilter horizontal_;
  AxisFilter vertical_;
  std::uint32_t paddedTaps_ = 0;
  std::vector<std::int16_t> paddedWeights_;
  std::vector<std::uint8_t> row_;  // one row after the vertical pass
};

}  // namespace kavio::capture
