#pragma once
// Where each part of an output frame goes, in output pixels: the same rules
// the Studio page draws its own frames and its preview by (see the page's
// composition model), so the host's frames look like the page's.
#include <cstddef>
#include <vector>

#include "export/export_request.h"

namespace kavio::exporter {

struct Size {
  int width = 0;
  int height = 0;
};

struct Area {
  double x = 0, y = 0, width = 0, height = 0;
};

// The picture's visible part: the frame minus the crop margins (at least one pixel).
Area cropArea(const Adjust& adjust, Size frame);

struct PicturePlacement {
  double center_x = 0;
  double center_y = 0;
  double scale = 1;     // source pixels to output pixels
  double rotation = 0;  // degrees, clockwise
};

// The picture is fitted to the crop's size ("fit": whole picture, "fill":
// covering it), times the user's scale, but stays centred on the frame plus
// the user's offset (pixels of a 1920 x 1080 reference): an uneven crop hides
// a side rather than moving the picture.
PicturePlacement placePicture(const PictureTransform& transform, FrameFit fit, const Area& crop, Size frame,
                              Size source);

// The blurred background: the source covering the frame, 8 % larger so the
// blur's soft edges stay outside it.
Area backdropArea(Size frame, Size source);

// An imported picture or clip: fitted into a square of 45 % of the frame's
// shorter side, times its scale, centred on its anchor.
Area mediaLayerArea(const MediaLayerPlacement& layer, Size frame, Size natural);

// The picture's opacity in segment `index` at source time t: it dips to the
// background at each boundary between segments, never at the edit's own
// start or end.
double transitionAlpha(const Transition& transition, const std::vector<Segment>& segments, std::size_t index, double t);

}  // namespace kavio::exporter
