/*
 * Turns the frame rules into output-pixel geometry. Crop margins in percent become an Area, and
 * the fit and user transform become a centre, scale and rotation. The backdrop and imported media
 * get centred boxes. Offsets are read as pixels of a 1920 x 1080 reference and rescaled to the
 * real frame, so an edit places things alike at any output size. transitionAlpha stands apart and
 * only reads the segment list.
 */
#include "export/frame_geometry.h"

#include <algorithm>

namespace kavio::exporter {
namespace {

constexpr double kReferenceWidth = 1920;
constexpr double kReferenceHeight = 1080;
constexpr double kBackdropOverscan = 1.08;
constexpr double kMediaBoxShare = 0.45;
constexpr Size kUnknownMediaSize{320, 180};
constexpr double kShortestTransition = 0.05;

Area centred(double centerX, double centerY, double width, double height) {
  return {centerX - width / 2, centerY - height / 2, width, height};
}

}  // namespace

Area cropArea(const Adjust& adjust, Size frame) {
  // Margins are percentages of the frame: crop_left 10 on a 1920-wide frame puts x at 192.
  const double x = adjust.crop_left / 100 * frame.width;
  const double y = adjust.crop_top / 100 * frame.height;
  // Both the right margin and the left offset come off the width, so left 10 and right 20 on 1000
  // leave 700. Margins that meet or overlap give one pixel, not a zero or negative size.
  const double width = std::max(1.0, frame.width - adjust.crop_right / 100 * frame.width - x);
  const double height = std::max(1.0, frame.height - adjust.crop_bottom / 100 * frame.height - y);
  return {x, y, width, height};
}

PicturePlacement placePicture(const PictureTransform& transform, FrameFit fit, const Area& crop, Size frame,
                              Size source) {
  const double byWidth = crop.width / source.width;
  const double byHeight = crop.height / source.height;
  // Fill takes the larger ratio so the picture covers the crop; fit takes the smaller so it lies
  // wholly inside. A 1920 x 800 crop of a 1280 x 720 source gives 1.5 against 1.11.
  const double fitted = fit == FrameFit::fill ? std::max(byWidth, byHeight) : std::min(byWidth, byHeight);
  // pos_x 96 on a 1280-wide frame moves the centre 96 x 1280 / 1920 = 64 pixels right of the
  // frame's middle.
  return {frame.width / 2.0 + transform.pos_x * frame.width / kReferenceWidth,
          frame.height / 2.0 + transform.pos_y * frame.height / kReferenceHeight, fitted * transform.scale / 100,
          transform.rotation};
}

Area backdropArea(Size frame, Size source) {
  // The larger ratio makes the source cover both dimensions before the overscan is applied.
  const double scale = std::max(double(frame.width) / source.width, double(frame.height) / source.height) *
                       kBackdropOverscan;
  return centred(frame.width / 2.0, frame.height / 2.0, source.width * scale, source.height * scale);
}

Area mediaLayerArea(const MediaLayerPlacement& layer, Size frame, Size natural) {
  // A file whose size is unknown or zero is laid out as 320 x 180.
  const Size size = natural.width > 0 && natural.height > 0 ? natural : kUnknownMediaSize;
  const double box = std::min(frame.width, frame.height) * kMediaBoxShare;
  const double scale = std::min(box / size.width, box / size.height) * layer.scale / 100;
  return centred(layer.x / 100 * frame.width, layer.y / 100 * frame.height, size.width * scale, size.height * scale);
}

double transitionAlpha(const Transition& transition, const std::vector<Segment>& segments, std::size_t index,
                       double t) {
  if (!transition.fades || index >= segments.size()) return 1;
  const Segment& segment = segments[index];
  const double window = std::max(kShortestTransition, transition.duration);
  // The first segment never fades in and the last never fades out. With a 0.5 s window, 0.2 s
  // after the start gives 0.4.
  const double fadeIn = index > 0 ? std::min(1.0, (t - segment.start) / window) : 1;
  const double fadeOut = index + 1 < segments.size() ? std::min(1.0, (segment.end - t) / window) : 1;
  // A t outside the segment makes a term negative; it is clamped to 0.
  return std::max(0.0, std::min(fadeIn, fadeOut));
}

}  // namespace kavio::exporter
