/*
 * Draws the pointer over a frame. Its RGBA or BGRA picture is rescaled into an overlay only when
 * the pointer's serial or the scale changes; otherwise the cached overlay is reused.
 */
#include "recording/pointer_layer.h"

#include <algorithm>
#include <cmath>

#include "recording/overlay_blend.h"

namespace kavio::recording {
namespace {

// Rounds to the nearest even side, at least 2: side 25 at scale 0.5 gives lround(6.25) × 2 = 12.
int evenSide(std::uint32_t side, double scale) { return std::max(2, int(std::lround(side * scale / 2)) * 2); }

}  // namespace

void PointerLayer::drawOver(AVFrame& frame, const capture::PointerImage& pointer, double scale,
                            codec::ImageDecoder& decoder) {
  const capture::RgbaImage& image = pointer.picture;
  if (image.width == 0 || image.height == 0) return;
  if (!picture_ || pointer.serial != serial_ || scale != scale_) {
    codec::FrameHandle source = codec::makeFrame();
    source->format = image.order == capture::ChannelOrder::rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_BGRA;
    source->width = int(image.width);
    source->height = int(image.height);
    // The frame only borrows the image's pixels while scaling; its pointer is cleared right after.
    source->data[0] = const_cast<std::uint8_t*>(image.pixels.data());  // only read
    source->linesize[0] = int(image.width * 4);
    auto scaled = decoder.scaleToOverlay(*source, evenSide(image.width, scale), evenSide(image.height, scale));
    source->data[0] = nullptr;
    if (!scaled) return;  // a recording goes on without its pointer rather than end
    picture_ = std::move(*scaled);
    serial_ = pointer.serial;
    scale_ = scale;
  }
  blendOverlay(frame, *picture_, int(std::lround(pointer.x * scale)), int(std::lround(pointer.y * scale)), 1.0);
}

}  // namespace kavio::recording
