#pragma once
// Composes the output frames by the frame rules: the background (plain,
// solid or a blurred copy of the source), the framed picture (crop, fit,
// scale, offset, rotation) with its effect look and transition opacity,
// then imported media and the page's drawn layers, at full opacity.
//
// Threading: one thread at a time.
#include <memory>
#include <vector>

#include "codec/av_handles.h"
#include "export/colour_look.h"
#include "export/export_request.h"
#include "export/frame_geometry.h"
#include "export/media_layers.h"
#include "export/overlay_sprite.h"
#include "export/yuv_layers.h"

namespace kavio::exporter {

struct SourceFormat {
  Size size;
  AVColorSpace matrix = AVCOL_SPC_BT709;
  bool full_range = false;
};

class FrameCompositor {
 public:
  // Decodes the drawn layers and opens the staged media. A drawn layer that
  // is not a readable PNG fails the export: the page made it, so it is a fault.
  static Result<std::unique_ptr<FrameCompositor>> create(const ExportRequest& request, const SourceFormat& source,
                                                         const std::vector<StagedMedia>& media);

  // Draws the frame of segment `segment` at source time t, `picture` being
  // the source's picture then, into `target` (the output's size).
  Status compose(const AVFrame& picture, std::size_t segment, double t, AVFrame& target);

 private:
  struct ShownSprite {
    OverlaySprite sprite;
    double start, end;
  };
  FrameCompositor(const ExportRequest& request, const SourceFormat& source, const std::vector<StagedMedia>& media);
  Status drawBackdrop(const AVFrame& picture, AVFrame& target);
  Result<PlacedPicture> placePictureLayer(const AVFrame& picture);

  const ExportRequest& request_;
  Size frame_;
  SourceFormat source_;
  ColourLook look_;
  ColourLook plain_look_;  // the source's colours only (matrix and range), for the backdrop
  PicturePlacement placement_;
  PixelRect clip_;
  YuvCode empty_colour_;
  YuvCode shade_colour_;
  MediaLayers media_;
  std::vector<ShownSprite> sprites_;
  ScalerHandle picture_scaler_;
  FrameHandle scaled_;
  FrameHandle blurred_;
  TurnedPicture turned_;
  ScalerHandle backdrop_down_;
  ScalerHandle backdrop_up_;
  FrameHandle backdrop_small_;
  FrameHandle backdrop_full_;
};

}  // namespace kavio::exporter
