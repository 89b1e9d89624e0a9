#pragma once
// Still pictures decoded to be laid over a video, in one of two shapes:
// YUVA 4:2:0 frames of a chosen size in the video's colours (BT.709,
// limited range), which the recording blends every frame (the page's
// presenter bubble, a camera picture, the pointer); or straight-alpha RGBA
// at the picture's own size, which the export turns into its overlay
// sprites once (the page's layers, imported stills). Pictures without alpha
// come out opaque.
//
// Threading: a decoder belongs to one thread at a time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of width * 4 bytes, R G B A
};

class ImageDecoder {
 public:
  // `bytes` is a WebP, PNG or JPEG file, told apart by its signature.
  // Fails with a clear text for anything else or a damaged picture.
  Result<FrameHandle> decode(std::span<const std::uint8_t> bytes, int width, int height);
  // The same pictures at their own size.
  Result<RgbaImage> decodeRgba(std::span<const std::uint8_t> bytes);
  // A picture already in memory (any format the scaler reads, e.g. RGBA
  // with straight alpha) the same way as `decode`.
  Result<FrameHandle> scaleToOverlay(const AVFrame& picture, int width, int height);

 private:
  // The picture as its codec gives it; valid until the next call.
  Result<const AVFrame*> decodePicture(std::span<const std::uint8_t> bytes);
  Result<AVCodecContext*> decoderFor(AVCodecID codec);

  std::map<AVCodecID, CodecContextHandle> decoders_;
  PacketHandle packet_ = makePacket();
  FrameHandle decoded_ = makeFrame();
  ScalerHandle scaler_;
};

// The first picture of an image file in any format FFmpeg reads (PNG, JPEG,
// WebP, GIF, ...; or of a clip).
Result<RgbaImage> decodeImageFile(const std::filesystem::path& file);
// Resized with bilinear filtering; a size of zero in either direction gives an empty image.
Result<RgbaImage> scaleImage(const RgbaImage& image, int width, int height);

}  // namespace kavio::codec
