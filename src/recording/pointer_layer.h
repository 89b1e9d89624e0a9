#pragma once
// Lays the mouse pointer over recorded frames, where the screen showed it
// and scaled like the screen picture under it, as a viewer expects to see
// what the presenter pointed at. Its picture is converted once per change.
//
// Threading: the recording worker only.
#include <cstdint>

#include "capture/facility.h"
#include "codec/av_handles.h"
#include "codec/image_decoder.h"

namespace kavio::recording {

class PointerLayer {
 public:
  // `scale` is the frame's width over the grabbed area's width.
  void drawOver(AVFrame& frame, const capture::PointerImage& pointer, double scale, codec::ImageDecoder& decoder);

 private:
  std::uint32_t serial_ = 0;
  double scale_ = 0;
  codec::FrameHandle picture_;
};

}  // namespace kavio::recording
