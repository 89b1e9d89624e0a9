#pragma once
// Lays a YUVA 4:2:0 picture over a YUV 4:2:0 video frame: the presenter
// bubble the page drew, or its camera view. Blending happens in YUV, so the
// screen picture is converted once and the overlay once per update.
extern "C" {
#include <libavutil/frame.h>
}

namespace kavio::recording {

// Blends `overlay` (AV_PIX_FMT_YUVA420P) into `frame` (AV_PIX_FMT_YUV420P)
// with its top-left corner at (x, y), weighted by its alpha times `opacity`
// (0 to 1). x and y are rounded down to even numbers, so the overlay's chroma
// samples fall on the frame's; the parts outside the frame are cut off.
void blendOverlay(AVFrame& frame, const AVFrame& overlay, int x, int y, double opacity);

}  // namespace kavio::recording
