#pragma once
// Packed four-byte pictures (a screen grab, a decoded overlay) to the
// YUV 4:2:0 frames the video encoders take, scaled on the way.
//
// Threading: a converter belongs to one thread at a time.
#include <cstddef>
#include <cstdint>

#include "codec/av_handles.h"
#include "lib/core/result.h"

namespace kavio::codec {

// Byte order of a pixel's four bytes in memory; the fourth byte is not read.
enum class PackedOrder { rgba, bgra };

struct PackedPicture {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes from one row to the next
  PackedOrder order = PackedOrder::bgra;
};

class FrameConverter {
 public:
  FrameConverter(int output_width, int output_height);

  // A frame of the output size to convert into; reuse it for every frame
  // unless an encoder still holds it.
  Result<FrameHandle> makeOutputFrame() const;

  // Scales `picture` to fill the output (callers keep the aspect by choosing
  // the output size) and writes BT.709 limited-range YUV into `target`,
  // which must come from makeOutputFrame.
  Status convert(const PackedPicture& picture, AVFrame& target);

  int outputWidth() const { return output_width_; }
  int outputHeight() const { return output_height_; }

 private:
  int output_width_;
  int output_height_;
  ScalerHandle scaler_;
};

}  // namespace kavio::codec
