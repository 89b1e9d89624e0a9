/*
 * Builds one Layer for each placement whose asset has a staged file, then draws the layers active
 * at a given time onto the output frame in list order. Stills are decoded, scaled to their box and
 * made into an OverlaySprite once, in the constructor. Clips keep an open decoder and a colour
 * look built from their own matrix and range. On each draw they are scaled through a cached
 * swscale context into a frame kept per layer. A failure while building drops only that layer. A
 * clip that fails to give a picture later is removed at the end of that draw.
 */
#include "export/media_layers.h"

#include <algorithm>
#include <cmath>

#include "codec/image_decoder.h"
#include "codec/video_decoder.h"
#include "export/overlay_sprite.h"
#include "export/yuv_layers.h"

namespace kavio::exporter {
namespace {

PixelRect roundedRect(const Area& area) {
  // The size is rounded separately from the corner, so x1 is always the rounded left edge plus the
  // rounded width.
  const int x0 = static_cast<int>(std::lround(area.x)), y0 = static_cast<int>(std::lround(area.y));
  return {x0, y0, x0 + static_cast<int>(std::lround(area.width)), y0 + static_cast<int>(std::lround(area.height))};
}

}  // namespace

struct MediaLayers::Layer {
  MediaLayerPlacement placement;
  std::unique_ptr<OverlaySprite> still;
  std::unique_ptr<codec::VideoDecoder> clip;
  std::unique_ptr<ColourLook> clip_look;
  PixelRect clip_rect;
  ScalerHandle scaler;
  FrameHandle sized;
};

MediaLayers::MediaLayers(const std::vector<MediaLayerPlacement>& layers, const std::vector<StagedMedia>& staged,
                         Size frame) {
  for (const MediaLayerPlacement& placement : layers) {
    // A placement whose asset was never staged is skipped. If asset ids repeat, the first staged
    // file is used.
    auto file = std::find_if(staged.begin(), staged.end(), [&](const StagedMedia& m) { return m.asset_id == placement.asset_id; });
    if (file == staged.end()) continue;
    auto layer = std::make_unique<Layer>();
    layer->placement = placement;
    if (file->video) {
      auto clip = codec::VideoDecoder::open(file->file, {.threads = 1});
      if (!clip) continue;
      const Size natural{(*clip)->width(), (*clip)->height()};
      layer->clip_rect = roundedRect(mediaLayerArea(placement, frame, natural));
      // A box that rounds to no pixels leaves the clip out, before any look is built.
      if (layer->clip_rect.empty()) continue;
      layer->clip_look = std::make_unique<ColourLook>(Look{}, (*clip)->colorMatrix(), (*clip)->fullRange());
      layer->clip = std::move(*clip);
    } else {
      auto image = codec::decodeImageFile(file->file);
      if (!image) continue;
      const PixelRect rect = roundedRect(mediaLayerArea(placement, frame, {image->width, image->height}));
      auto sized = codec::scaleImage(*image, rect.x1 - rect.x0, rect.y1 - rect.y0);
      if (!sized || sized->width == 0) continue;
      // Placement opacity is a percentage; the sprite takes 0-1.
      layer->still = std::make_unique<OverlaySprite>(*sized, rect.x0, rect.y0, placement.opacity / 100);
    }
    layers_.push_back(std::move(layer));
  }
}

MediaLayers::~MediaLayers() = default;

Status MediaLayers::drawAt(double t, AVFrame& target) {
  for (auto& layer : layers_) {
    // Both ends are inclusive: at t equal to end the layer still shows.
    if (t < layer->placement.start || t > layer->placement.end) continue;
    if (layer->still) {
      layer->still->blendOnto(target);
      continue;
    }
    // The clip's own time is the time since the layer began, held at 0 or above.
    auto picture = layer->clip->pictureAt(std::max(0.0, t - layer->placement.start));
    // A clip that breaks midway stops showing, like a clip the page cannot play on.
    if (!picture) {
      layer->clip.reset();
      continue;
    }
    const int width = layer->clip_rect.x1 - layer->clip_rect.x0, height = layer->clip_rect.y1 - layer->clip_rect.y0;
    // The sized frame is allocated on the first draw and then reused, since clip_rect fixes its
    // size.
    if (!layer->sized) {
      auto sized = makeYuvFrame(width, height);
      if (!sized) return std::move(sized).takeError();
      layer->sized = std::move(*sized);
    }
    const AVFrame& source = **picture;
    layer->scaler.reset(sws_getCachedContext(layer->scaler.release(), source.width, source.height, AV_PIX_FMT_YUV420P,
                                             width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!layer->scaler) return fail("Could not size an imported clip.");
    sws_scale(layer->scaler.get(), source.data, source.linesize, 0, source.height, layer->sized->data,
              layer->sized->linesize);
    // Percent becomes composite's 0-256 weight: 50 % gives 128 and 100 % gives 256, which is
    // opaque.
    const int opacity = static_cast<int>(std::lround(layer->placement.opacity / 100 * 256));
    composite({layer->sized.get(), layer->clip_rect.x0, layer->clip_rect.y0}, *layer->clip_look, opacity,
              {0, 0, target.width, target.height}, target);
  }
  // Removal waits until after the loop so the loop's references stay valid. Only a clip reset
  // above becomes removable.
  std::erase_if(layers_, [](const auto& layer) { return !layer->still && !layer->clip; });
  return done();
}

}  // namespace kavio::exporter
