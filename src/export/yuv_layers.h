#pragma once
// The pixel work of composing an output frame, all on YUV 4:2:0 planes: the
// decoded source is YUV, so is what the encoder takes, and blending in YUV
// equals blending in RGB (the conversion is linear), without two colour
// conversions of every pixel of every frame.
#include <cstdint>
#include <vector>

#include "codec/av_handles.h"
#include "export/colour_look.h"
#include "lib/core/result.h"

namespace kavio::exporter {

using codec::FrameHandle;
using codec::ScalerHandle;

// Output pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelRect intersect(const PixelRect& a, const PixelRect& b);

// A YUV 4:2:0 picture laid on the output with its top-left at (left, top),
// with an optional coverage plane (0-255 per luma pixel) for shapes that are
// not its whole rectangle (a rotated picture).
struct PlacedPicture {
  const AVFrame* frame = nullptr;
  int left = 0;
  int top = 0;
  const std::uint8_t* coverage = nullptr;
  int coverage_stride = 0;
};

// A new YUV 4:2:0 frame (limited-range BT.709) of that size.
Result<FrameHandle> makeYuvFrame(int width, int height);

void fillFrame(AVFrame& frame, YuvCode colour);

// Lays `picture` over `target` inside `clip`, its colours through `look`,
// at `opacity` (0-256, 256 opaque).
void composite(const PlacedPicture& picture, const ColourLook& look, int opacity, const PixelRect& clip, AVFrame& target);

// Mixes `colour` at `alpha` (0-1) over the whole frame.
void shade(AVFrame& frame, YuvCode colour, double alpha);

// A Gaussian blur of standard deviation `sigma` luma pixels (three box
// passes each way, as browsers draw the blur filter).
void blur(AVFrame& frame, double sigma);

// `source` turned `degrees` clockwise about its centre, which lands on
// (centerX, centerY) of the output; only the part inside `clip` is drawn,
// with bilinear sampling and edges a pixel soft.
struct TurnedPicture {
  FrameHandle frame;
  std::vector<std::uint8_t> coverage;
  int left = 0;
  int top = 0;
  PlacedPicture placed() const { return {frame.get(), left, top, coverage.data(), frame ? frame->width : 0}; }
};
Result<TurnedPicture> turnPicture(const AVFrame& source, double degrees, double centerX, double centerY,
                                  const PixelRect& clip);

}  // namespace kavio::exporter
