#pragma once
// Still pictures as YUVA 4:2:0 frames of a chosen size, ready to be laid
// over video: the page's presenter bubble (WebP with its transparent corners)
// or a camera picture (JPEG), scaled and given the video's colours (BT.709,
// limited range). Pictures without alpha come out opaque.
//
// Threading: a decoder belongs to one thread at a time.
#include <cstdint>
#include <map>
#include <span>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

class ImageDecoder {
 public:
  // `bytes` is a WebP, PNG or JPEG file, told apart by its signature.
  // Fails with a clear text for anything else or a damaged picture.
  Result<FrameHandle> decode(std::span<const std::uint8_t> bytes, int width, int height);
  // A picture already in memory (any format the scaler reads, e.g. RGBA
  // with straight alpha) the same way.
  Result<FrameHandle> scaleToOverlay(const AVFrame& picture, int width, int height);

 private:
  Result<AVCodecContext*> decoderFor(AVCodecID codec);

  std::map<AVCodecID, CodecContextHandle> decoders_;
  PacketHandle packet_ = makePacket();
  FrameHandle decoded_ = makeFrame();
  ScalerHandle scaler_;
};

}  // namespace kavio::codec
