/*
 * Builds each output frame in YUV 4:2:0 from back to front: a background (a blurred, shaded copy
 * of the picture, a solid colour or the default dark one), then the scaled, blurred and turned
 * recording with the look and transition opacity, then media layers, then the page-drawn overlay
 * sprites due at that time. The constructor works out the placement and clip once from the
 * request, and create decodes every overlay PNG before any frame is drawn, so a bad image fails
 * the export up front. Scratch frames and scaler contexts are members, reused from frame to frame
 * while their sizes stay the same.
 */
#include "export/frame_compositor.h"

#include <algorithm>
#include <cmath>

#include "codec/image_decoder.h"

namespace kavio::exporter {
namespace {

// The background whenever the request does not ask for a solid colour.
constexpr Rgb kEmptyBackground{5, 6, 8};
// The shade laid over the blurred backdrop: rgba(5, 6, 8, 0.42).
constexpr Rgb kBackdropShade{5, 6, 8};
constexpr double kBackdropShadeAlpha = 0.42;
// Full opacity on a 0 to 256 scale: a transition alpha of 0.5 becomes 128.
constexpr int kOpaque = 256;

PixelRect roundedArea(const Area& area) {
  // The edges are rounded, not the size: x 10.4 with width 100.4 gives x0 10 and x1 111.
  return {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
          static_cast<int>(std::lround(area.x + area.width)), static_cast<int>(std::lround(area.y + area.height))};
}

double normalisedDegrees(double degrees) {
  const double turned = std::fmod(degrees, 360.0);
  // fmod keeps the sign, so -90 becomes 270, and 450 becomes 90.
  return turned < 0 ? turned + 360 : turned;
}

// Scales the whole of `source`, or the part of it from (x, y) of that size
// (even corners), into `target`.
Status scaleInto(ScalerHandle& scaler, const AVFrame& source, int x, int y, int width, int height, AVFrame& target,
                 int flags) {
  // The cached context is reused while the sizes, formats and flags stay the same; release and
  // reset keep ownership in the handle.
  scaler.reset(sws_getCachedContext(scaler.release(), width, height, AV_PIX_FMT_YUV420P, target.width, target.height,
                                    AV_PIX_FMT_YUV420P, flags, nullptr, nullptr, nullptr));
  if (!scaler) return fail("Could not scale the picture.");
  // The chroma planes are half size, so the corner is halved there; even corners keep luma and
  // chroma aligned.
  const std::uint8_t* planes[4] = {source.data[0] + y * source.linesize[0] + x,
                                   source.data[1] + (y / 2) * source.linesize[1] + x / 2,
                                   source.data[2] + (y / 2) * source.linesize[2] + x / 2, nullptr};
  sws_scale(scaler.get(), planes, source.linesize, 0, height, target.data, target.linesize);
  return done();
}

Status ensureFrame(FrameHandle& frame, int width, int height) {
  // A frame of the right size is kept as it is, so scratch frames are allocated only when a size
  // changes.
  if (frame && frame->width == width && frame->height == height) return done();
  auto made = makeYuvFrame(width, height);
  if (!made) return std::move(made).takeError();
  frame = std::move(*made);
  return done();
}

}  // namespace

FrameCompositor::FrameCompositor(const ExportRequest& request, const SourceFormat& source,
                                 const std::vector<StagedMedia>& media)
    : request_(request),
      frame_{request.output.width, request.output.height},
      source_(source),
      look_(request.look, source.matrix, source.full_range),
      plain_look_(Look{}, source.matrix, source.full_range),
      empty_colour_(yuvOf(request.adjust.background == BackgroundType::solid ? request.adjust.background_color
                                                                              : kEmptyBackground)),
      shade_colour_(yuvOf(kBackdropShade)),
      media_(request.media_layers, media, frame_) {
  const Area crop = cropArea(request.adjust, frame_);
  placement_ = placePicture(request.transform, request.adjust.fit, crop, frame_, source.size);
  // The crop is clipped to the frame, so nothing is ever drawn outside it.
  clip_ = intersect(roundedArea(crop), {0, 0, frame_.width, frame_.height});
}

Result<std::unique_ptr<FrameCompositor>> FrameCompositor::create(const ExportRequest& request,
                                                                 const SourceFormat& source,
                                                                 const std::vector<StagedMedia>& media) {
  std::unique_ptr<FrameCompositor> compositor(new FrameCompositor(request, source, media));
  codec::ImageDecoder pictures;
  std::size_t index = 0;
  for (const OverlayImage& overlay : request.overlays) {
    auto image = pictures.decodeRgba(overlay.png);
    // The error names the overlay that failed, e.g. "overlays[2]: ...".
    if (!image) return fail("overlays[" + std::to_string(index) + "]: " + image.error());
    compositor->sprites_.push_back({OverlaySprite(*image, overlay.left, overlay.top), overlay.start, overlay.end});
    ++index;
  }
  return compositor;
}

Status FrameCompositor::drawBackdrop(const AVFrame& picture, AVFrame& target) {
  const Area area = backdropArea(frame_, source_.size);
  // Frame pixels per source pixel.
  const double scale = area.width / source_.size.width;
  // The part of the source that lands on the frame.
  const int x0 = std::clamp(static_cast<int>(std::floor(-area.x / scale)), 0, picture.width - 2) & ~1;
  const int y0 = std::clamp(static_cast<int>(std::floor(-area.y / scale)), 0, picture.height - 2) & ~1;
  const int x1 = std::clamp(static_cast<int>(std::ceil((frame_.width - area.x) / scale)), x0 + 2, picture.width);
  const int y1 = std::clamp(static_cast<int>(std::ceil((frame_.height - area.y) / scale)), y0 + 2, picture.height);
  // Blurring a smaller copy looks the same for a wide blur and costs a
  // fraction: the blur removes the detail the smaller copy lacks.
  const double sigma = request_.adjust.background_blur;
  // sigma 12 gives a reduction of 4: a 480 x 270 copy blurred with sigma 3, matching 12 at full
  // size.
  const int reduction = std::clamp(static_cast<int>(sigma / 3), 1, 8);
  const int smallWidth = std::max(2, (frame_.width / reduction) & ~1), smallHeight = std::max(2, (frame_.height / reduction) & ~1);
  if (Status made = ensureFrame(backdrop_small_, smallWidth, smallHeight); !made) return made;
  if (Status scaled = scaleInto(backdrop_down_, picture, x0, y0, x1 - x0, y1 - y0, *backdrop_small_, SWS_AREA); !scaled) {
    return scaled;
  }
  blur(*backdrop_small_, sigma / reduction);
  AVFrame* full = &target;
  // When the plain look is not an identity for this source's matrix and range, the enlarged copy
  // goes through a scratch frame and is composited through that look.
  if (!plain_look_.identity()) {
    if (Status made = ensureFrame(backdrop_full_, frame_.width, frame_.height); !made) return made;
    full = backdrop_full_.get();
  }
  if (Status scaled = scaleInto(backdrop_up_, *backdrop_small_, 0, 0, smallWidth, smallHeight, *full, SWS_BILINEAR);
      !scaled) {
    return scaled;
  }
  if (full != &target) composite({full}, plain_look_, kOpaque, {0, 0, frame_.width, frame_.height}, target);
  // The dark shade at 0.42 is laid over the whole frame after the blur.
  shade(target, shade_colour_, kBackdropShadeAlpha);
  return done();
}

Result<PlacedPicture> FrameCompositor::placePictureLayer(const AVFrame& picture) {
  const int width = static_cast<int>(std::lround(picture.width * placement_.scale));
  const int height = static_cast<int>(std::lround(picture.height * placement_.scale));
  // A picture scaled below one pixel yields an empty placement, and compose draws no picture
  // layer.
  if (width < 1 || height < 1) return PlacedPicture{};
  const AVFrame* sized = &picture;
  if (width != picture.width || height != picture.height) {
    if (Status made = ensureFrame(scaled_, width, height); !made) return std::move(made).takeError();
    if (Status done = scaleInto(picture_scaler_, picture, 0, 0, picture.width, picture.height, *scaled_, SWS_BILINEAR);
        !done) {
      return std::move(done).takeError();
    }
    sized = scaled_.get();
  }
  // The blur is applied to a copy, so the decoded frame is left unchanged.
  if (request_.look.blur > 0) {
    if (Status made = ensureFrame(blurred_, width, height); !made) return std::move(made).takeError();
    av_frame_copy(blurred_.get(), sized);
    blur(*blurred_, request_.look.blur);
    sized = blurred_.get();
  }
  const double degrees = normalisedDegrees(placement_.rotation);
  if (degrees == 0) {
    // With no turn, the top-left comes from the centre: centre 960 and width 1281 give 960 - 640.5
    // = 319.5, rounded to 320.
    return PlacedPicture{sized, static_cast<int>(std::lround(placement_.center_x - width / 2.0)),
                         static_cast<int>(std::lround(placement_.center_y - height / 2.0))};
  }
  auto turned = turnPicture(*sized, degrees, placement_.center_x, placement_.center_y, clip_);
  if (!turned) return std::move(turned).takeError();
  // Kept in a member so the placed frame stays valid until the next call; a turn that leaves
  // nothing inside the clip yields an empty placement.
  turned_ = std::move(*turned);
  if (!turned_.frame) return PlacedPicture{};
  return turned_.placed();
}

Status FrameCompositor::compose(const AVFrame& picture, std::size_t segment, double t, AVFrame& target) {
  if (int writable = av_frame_make_writable(&target); writable < 0) {
    return fail(codec::avErrorText("Could not write the video frame", writable));
  }
  const double alpha = transitionAlpha(request_.transition, request_.segments, segment, t);
  const int opacity = static_cast<int>(std::lround(alpha * kOpaque));
  auto placed = placePictureLayer(picture);
  if (!placed) return std::move(placed).takeError();

  // The background is skipped only when the picture is fully opaque, has no coverage, the clip is
  // the whole frame and the placed picture spans it on every side.
  const bool covers = placed->frame && !placed->coverage && opacity >= kOpaque && clip_.x0 == 0 && clip_.y0 == 0 &&
                      clip_.x1 == frame_.width && clip_.y1 == frame_.height && placed->left <= 0 && placed->top <= 0 &&
                      placed->left + placed->frame->width >= frame_.width &&
                      placed->top + placed->frame->height >= frame_.height;
  if (!covers) {
    if (request_.adjust.background == BackgroundType::blur) {
      if (Status drawn = drawBackdrop(picture, target); !drawn) return drawn;
    } else {
      fillFrame(target, empty_colour_);
    }
  }
  // Layers go picture, then media layers, then sprites, so page-drawn overlays always end up on
  // top.
  if (placed->frame) composite(*placed, look_, opacity, clip_, target);
  if (Status drawn = media_.drawAt(t, target); !drawn) return drawn;
  for (const ShownSprite& shown : sprites_) {
    // A sprite shows at both its start and its end time.
    if (shown.start <= t && t <= shown.end) shown.sprite.blendOnto(target);
  }
  return done();
}

}  // namespace kavio::exporter
