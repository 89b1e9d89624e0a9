/*
 * Blends a YUVA 4:2:0 overlay into a YUV 4:2:0 frame. Each luma sample is weighted by the
 * overlay's alpha scaled by opacity, and each chroma sample by the mean alpha of the 2×2 luma
 * pixels it covers. The placement is clipped to the frame once, and both passes walk only that
 * clipped rectangle.
 */
#include "recording/overlay_blend.h"

#include <algorithm>
#include <cstdint>

namespace kavio::recording {
namespace {

// (under × (255 − a) + over × a) / 255, rounded.
inline std::uint8_t mix(std::uint8_t under, std::uint8_t over, unsigned alpha) {
  // The +127 rounds to the nearest value: under 0, over 255 and alpha 127 give 32512 / 255 = 127.
  return std::uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
}

}  // namespace

void blendOverlay(AVFrame& frame, const AVFrame& overlay, int x, int y, double opacity) {
  // Opacity 0.5 gives weight 128, so a fully opaque overlay pixel (alpha 255) blends at 255 × 128
  // >> 8 = 127.
  const unsigned weight = unsigned(std::clamp(opacity, 0.0, 1.0) * 256.0 + 0.5);  // 0..256
  if (weight == 0) return;
  // Clearing the low bit rounds toward negative infinity, so x = −3 becomes −4, and x / 2 below is
  // then exact.
  x &= ~1;
  y &= ~1;
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + overlay.width, frame.width), bottom = std::min(y + overlay.height, frame.height);
  if (right <= left || bottom <= top) return;
  auto alphaAt = [&](int column, int row) {
    return unsigned(overlay.data[3][row * overlay.linesize[3] + column]) * weight >> 8;
  };
  for (int row = top; row < bottom; ++row) {
    std::uint8_t* target = frame.data[0] + row * frame.linesize[0];
    const std::uint8_t* source = overlay.data[0] + (row - y) * overlay.linesize[0];
    for (int column = left; column < right; ++column)
      target[column] = mix(target[column], source[column - x], alphaAt(column - x, row - y));
  }
  // Each chroma sample covers 2×2 pixels: it takes the mean of their alphas.
  for (int row = top / 2; row < (bottom + 1) / 2; ++row) {
    const int overlayRow = row - y / 2;
    // The clamp covers an odd-height overlay, whose last chroma row lies over a single luma row;
    // the column clamp below does the same for an odd width.
    const int lumaRow = std::min(2 * overlayRow + 1, overlay.height - 1);
    for (int plane = 1; plane <= 2; ++plane) {
      std::uint8_t* target = frame.data[plane] + row * frame.linesize[plane];
      const std::uint8_t* source = overlay.data[plane] + overlayRow * overlay.linesize[plane];
      for (int column = left / 2; column < (right + 1) / 2; ++column) {
        const int overlayColumn = column - x / 2;
        const int lumaColumn = std::min(2 * overlayColumn + 1, overlay.width - 1);
        const unsigned alpha = (alphaAt(2 * overlayColumn, 2 * overlayRow) + alphaAt(lumaColumn, 2 * overlayRow) +
                                alphaAt(2 * overlayColumn, lumaRow) + alphaAt(lumaColumn, lumaRow) + 2) /
                               4;
        target[column] = mix(target[column], source[overlayColumn], alpha);
      }
    }
  }
}

}  // namespace kavio::recording
