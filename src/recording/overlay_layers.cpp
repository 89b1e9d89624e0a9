/*
 * Holds the two overlay layers in two stages. submit() keeps the newest encoded update for each
 * layer under the mutex. refresh() on the worker moves those updates out and decodes them into the
 * shown pictures that coverWholeFrame() and drawOver() read. Decoding happens outside the lock, so
 * submitters never wait on it.
 */
#include "recording/overlay_layers.h"

#include <algorithm>

#include "recording/overlay_blend.h"

namespace kavio::recording {
namespace {

bool fullyOpaque(const AVFrame& picture) {
  for (int row = 0; row < picture.height; ++row) {
    const std::uint8_t* alpha = picture.data[3] + row * picture.linesize[3];
    // Any alpha below 255 on any row makes the picture not opaque; this runs once per decoded
    // update, so coverWholeFrame stays cheap.
    if (!std::all_of(alpha, alpha + picture.width, [](std::uint8_t value) { return value == 255; })) return false;
  }
  return true;
}

}  // namespace

void OverlayLayers::submit(OverlayLayer layer, OverlayUpdate update) {
  std::lock_guard lock(mutex_);
  pending_[std::size_t(layer)] = std::move(update);
}

void OverlayLayers::refresh(codec::ImageDecoder& decoder) {
  std::array<std::optional<OverlayUpdate>, 2> arrived;
  {
    std::lock_guard lock(mutex_);
    // Swapping with an empty array leaves pending_ empty and holds the lock only for the exchange.
    arrived.swap(pending_);
  }
  for (std::size_t layer = 0; layer < arrived.size(); ++layer) {
    if (!arrived[layer]) continue;
    OverlayUpdate& update = *arrived[layer];
    if (update.image.empty()) {
      shown_[layer].reset();
      continue;
    }
    auto picture = decoder.decode(update.image, update.width, update.height);
    if (!picture) continue;
    const bool opaque = fullyOpaque(**picture);
    shown_[layer] = Shown{std::move(*picture), update.x, update.y, update.opacity, opaque};
  }
}

bool OverlayLayers::anyShown() const {
  return std::any_of(shown_.begin(), shown_.end(), [](const auto& shown) { return shown.has_value(); });
}

bool OverlayLayers::coverWholeFrame(int width, int height) const {
  return std::any_of(shown_.begin(), shown_.end(), [&](const auto& shown) {
    return shown && shown->opaque && shown->opacity >= 1.0 && shown->x <= 0 && shown->y <= 0 &&
           shown->x + shown->picture->width >= width && shown->y + shown->picture->height >= height;
  });
}

void OverlayLayers::drawOver(AVFrame& frame) const {
  // Index order draws the camera layer after the bubble, so the camera lands on top.
  for (const auto& shown : shown_)
    if (shown) blendOverlay(frame, *shown->picture, shown->x, shown->y, shown->opacity);
}

}  // namespace kavio::recording
