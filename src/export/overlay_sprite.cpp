/*
 * Converts an RGBA picture once into a luma plane with an alpha per pixel. For each 2x2 block it
 * also keeps the summed alpha and the alpha-weighted U and V. The grid is padded to an even origin
 * and size so its blocks line up with the output's 4:2:0 chroma. blendOnto mixes luma per pixel by
 * alpha and chroma per block by its summed alpha out of four full alphas. It clips to the target
 * trimmed to even width and height.
 */
#include "export/overlay_sprite.h"

#include <algorithm>
#include <cmath>

#include "export/colour_look.h"

namespace kavio::exporter {
namespace {

constexpr int kFullBlock = 4 * 255;

}  // namespace

OverlaySprite::OverlaySprite(const codec::RgbaImage& image, int left, int top, double opacity) {
  // An odd origin moves one pixel left or up and the picture shifts right or down by that pad, so
  // left 5 gives left_ 4 with one empty column.
  const int padLeft = left & 1, padTop = top & 1;
  left_ = left - padLeft;
  top_ = top - padTop;
  width_ = image.width + padLeft;
  width_ += width_ & 1;
  height_ = image.height + padTop;
  height_ += height_ & 1;
  // Padding and fully transparent pixels keep alpha 0, so their luma value is never blended in.
  luma_.assign(static_cast<std::size_t>(width_) * height_, 16);
  alpha_.assign(luma_.size(), 0);
  const std::size_t blocks = static_cast<std::size_t>(width_ / 2) * (height_ / 2);
  block_alpha_.assign(blocks, 0);
  block_u_.assign(blocks, 0);
  block_v_.assign(blocks, 0);
  const double scale = std::clamp(opacity, 0.0, 1.0);
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(row) * image.width + column) * 4];
      // Opacity scales every alpha: alpha 200 at opacity 0.5 becomes 100.
      const int alpha = static_cast<int>(std::lround(pixel[3] * scale));
      if (alpha == 0) continue;
      const YuvCode code = yuvOf({pixel[0], pixel[1], pixel[2]});
      const int x = column + padLeft, y = row + padTop;
      luma_[static_cast<std::size_t>(y) * width_ + x] = code.y;
      alpha_[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint8_t>(alpha);
      const std::size_t block = static_cast<std::size_t>(y / 2) * (width_ / 2) + x / 2;
      // Four full alphas sum to 1020, which fits uint16.
      block_alpha_[block] = static_cast<std::uint16_t>(block_alpha_[block] + alpha);
      block_u_[block] += static_cast<std::uint32_t>(alpha * code.u);
      block_v_[block] += static_cast<std::uint32_t>(alpha * code.v);
    }
  }
}

void OverlaySprite::blendOnto(AVFrame& target) const {
  const int x0 = std::max(0, left_), y0 = std::max(0, top_);
  const int x1 = std::min(target.width & ~1, left_ + width_), y1 = std::min(target.height & ~1, top_ + height_);
  if (x1 <= x0 || y1 <= y0) return;
  for (int y = y0; y < y1; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y - top_) * width_ + (x0 - left_);
    const std::uint8_t* luma = &luma_[rowStart];
    const std::uint8_t* alpha = &alpha_[rowStart];
    std::uint8_t* out = target.data[0] + y * target.linesize[0] + x0;
    for (int i = 0; i < x1 - x0; ++i) {
      const int a = alpha[i];
      if (a == 0) continue;
      // Rounded blend of old and new luma by a/255; alpha 255 skips the arithmetic.
      out[i] = static_cast<std::uint8_t>(a == 255 ? luma[i] : out[i] + ((luma[i] - out[i]) * a + 127) / 255);
    }
  }
  const int blocksWide = width_ / 2;
  for (int by = y0 / 2; by < y1 / 2; ++by) {
    // top_ and left_ are even, so halving them gives the sprite's first block row and column.
    const std::size_t rowStart = static_cast<std::size_t>(by - top_ / 2) * blocksWide;
    std::uint8_t* outU = target.data[1] + by * target.linesize[1];
    std::uint8_t* outV = target.data[2] + by * target.linesize[2];
    for (int bx = x0 / 2; bx < x1 / 2; ++bx) {
      const std::size_t block = rowStart + (bx - left_ / 2);
      const int covered = block_alpha_[block];
      if (covered == 0) continue;
      // The target keeps the share the block leaves uncovered, plus the stored alpha-weighted
      // sums, over 1020. One opaque pixel of four gives rest 765, so three quarters of the old
      // chroma remains.
      const int rest = kFullBlock - covered;
      outU[bx] = static_cast<std::uint8_t>((outU[bx] * rest + static_cast<int>(block_u_[block]) + kFullBlock / 2) / kFullBlock);
      outV[bx] = static_cast<std::uint8_t>((outV[bx] * rest + static_cast<int>(block_v_[block]) + kFullBlock / 2) / kFullBlock);
    }
  }
}

}  // namespace kavio::exporter
