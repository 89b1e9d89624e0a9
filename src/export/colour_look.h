#pragma once
// Colours on the YUV side. The output is BT.709 with limited range, as the
// encoders write it. The effect look (brightness, contrast, saturate,
// grayscale: the canvas filter chain's colour steps) is linear on RGB, and
// so is the change from the source's YUV matrix to BT.709, so together they
// are one affine map of the YUV codes. For a BT.709 source it has no cross
// terms (the filters' saturate and grayscale weigh the channels by BT.709's
// luma), which makes it three 256-entry tables. Clamping happens once, at
// the end, to the legal code range; the canvas clamps after each step,
// which only differs for colours pushed past pure white or black.
#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "export/export_request.h"

namespace kavio::exporter {

struct YuvCode {
  std::uint8_t y = 16, u = 128, v = 128;
};

// An sRGB colour as BT.709 limited-range codes.
YuvCode yuvOf(Rgb colour);

class ColourLook {
 public:
  ColourLook(const Look& look, AVColorSpace source_matrix, bool source_full_range);

  // Codes pass unchanged: copy them.
  bool identity() const { return identity_; }
  // Each plane maps through its own table (see lut()).
  bool separable() const { return separable_; }
  const std::array<std::uint8_t, 256>& lutY() const { return lut_y_; }
  const std::array<std::uint8_t, 256>& lutU() const { return lut_u_; }
  const std::array<std::uint8_t, 256>& lutV() const { return lut_v_; }

  // The general map, for a pixel's luma with its block's chroma, and for the
  // chroma with the block's average luma.
  std::uint8_t mapY(int y, int u, int v) const;
  void mapChroma(int averageY, int u, int v, std::uint8_t& outU, std::uint8_t& outV) const;

 private:
  // out = matrix * (in - in_offset) + out_offset, fixed point with kShift bits.
  static constexpr int kShift = 14;
  std::array<std::array<int, 3>, 3> matrix_{};
  std::array<int, 3> bias_{};  // includes the offsets, in fixed point
  bool identity_ = false;
  bool separable_ = false;
  std::array<std::uint8_t, 256> lut_y_{};
  std::array<std::uint8_t, 256> lut_u_{};
  std::array<std::uint8_t, 256> lut_v_{};
};

}  // namespace kavio::exporter
