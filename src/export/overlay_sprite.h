#pragma once
// A picture with its own transparency (a layer the page drew, an imported
// still) turned once into the output's YUV with its alpha, then blended
// onto every frame it shows in. Chroma blends by the summed alpha of each
// 2x2 block, so a sharp text edge keeps its colour.
#include <cstdint>
#include <vector>

#include "codec/av_handles.h"
#include "codec/image_decoder.h"

namespace kavio::exporter {

class OverlaySprite {
 public:
  // `image` with its top-left at (left, top) of the output, all of it at
  // `opacity` (0-1) on top of its own alpha.
  OverlaySprite(const codec::RgbaImage& image, int left, int top, double opacity = 1);

  void blendOnto(AVFrame& target) const;

 private:
  // Even, so the sprite's chroma blocks are the output's.
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> luma_;
  std::vector<std::uint8_t> alpha_;
  std::vector<std::uint16_t> block_alpha_;  // sum of a block's four alphas
  std::vector<std::uint32_t> block_u_;      // sum of alpha x U over the block
  std::vector<std::uint32_t> block_v_;
};

}  // namespace kavio::exporter
