#pragma once
// JPEG encoding of capture pictures: frames for the live stream and the
// small thumbnails of the source tiles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/facility.h"
#include "capture/image_scale.h"
#include "lib/core/result.h"

namespace kavio::capture {

inline constexpr int kFrameQuality = 72;
inline constexpr std::uint32_t kFrameMaxWidth = 1920;
inline constexpr int kThumbnailQuality = 62;
inline constexpr std::uint32_t kThumbnailMaxWidth = 240;

// Keeps the libjpeg-turbo handle and the scaler's buffers between frames.
// One encoder per thread.
class JpegEncoder {
 public:
  JpegEncoder();
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // Bounds the width to `maxWidth` (keeping the aspect, never enlarging, the
  // height unbounded), drops the fourth channel and encodes as baseline JPEG,
  // 4:2:0, at `quality` (1-100). Fails with libjpeg-turbo's error text.
  Result<std::vector<std::uint8_t>> encodeScaled(const ImageView& image, int quality, std::uint32_t maxWidth);

  // The two halves of encodeScaled, public so the benchmark can time them.
  // The returned view points into this encoder's buffer or at `image` itself.
  ImageView scaleToWidth(const ImageView& image, std::uint32_t maxWidth);
  Result<std::vector<std::uint8_t>> encode(const ImageView& image, int quality);

 private:
  void* handle_;  // tjhandle; void* keeps turbojpeg.h out of this header
  TriangleScaler scaler_;
  RgbaImage scaled_;
};

Result<std::vector<std::uint8_t>> encodeScaledJpeg(const ImageView& image, int quality, std::uint32_t maxWidth);

// "data:image/jpeg;base64,..." of the picture at most 240 pixels wide, or
// nothing when it cannot be encoded (the tile then shows no picture).
std::optional<std::string> thumbnailDataUrl(const ImageView& image);

}  // namespace kavio::capture
