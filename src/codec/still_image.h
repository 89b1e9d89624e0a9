#pragma once
// Still pictures (PNG, JPEG, WebP, GIF and whatever else FFmpeg reads) as
// straight-alpha RGBA, for pictures laid over a video.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "lib/core/result.h"

namespace kavio::codec {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of width * 4 bytes, R G B A
};

Result<RgbaImage> decodePng(std::span<const std::uint8_t> bytes);
// The first picture of an image file (or of a clip).
Result<RgbaImage> decodeImageFile(const std::filesystem::path& file);
// Resized with bilinear filtering; a size of zero in either direction gives an empty image.
Result<RgbaImage> scaleImage(const RgbaImage& image, int width, int height);

}  // namespace kavio::codec
