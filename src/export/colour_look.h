#pragma once
// Colours on the YUV side. The output is BT.709 with limited range, as the
// encoders write it. The effect look is the canvas filter chain's colour
// steps as the filter definitions give them, on the picture's sRGB values:
// brightness, contrast and saturate each clamped to 0-1 in turn, then
// grayscale. The clamps matter (contrast pushes saturated colours past the
// ends, which the canvas cuts off), so every pixel goes through RGB rather
// than through one linear map of its YUV codes; the rows are plain float
// arithmetic the compiler turns into vector code.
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
  // The look leaves no colour: chroma is neutral everywhere.
  bool grey() const { return grey_; }

  // The output luma of `count` pixels, given each pixel's own chroma.
  void lumaRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int count,
               std::uint8_t* out) const;
  // The output chroma of `count` blocks, given each block's average luma.
  void chromaRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int count, std::uint8_t* outU,
                 std::uint8_t* outV) const;

  // Source codes to RGB, 0 to 1 (clamped as a display would).
  struct Decode {
    float y_scale, y_offset, c_scale, rv, gu, gv, bu;
  };
  // The filter steps on RGB.
  struct Steps {
    float brightness, contrast;
    float saturate[3][3];
  };

 private:
  Decode decode_;
  Steps steps_;
  bool identity_ = false;
  bool grey_ = false;
};

}  // namespace kavio::exporter
