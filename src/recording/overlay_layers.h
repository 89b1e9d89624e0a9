#pragma once
// What the page lays over the screen picture while it records: the
// presenter bubble as its compositor draws it, and the camera filling the
// frame after "Switch view" (each fading in and out by its opacity). The page
// sends each layer as a small encoded picture whenever it changes; only the
// newest one not yet drawn is kept.
//
// Threading: submit() from any thread; refresh() and drawing on the
// recording worker only.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "codec/av_handles.h"
#include "codec/image_decoder.h"

namespace kavio::recording {

// In drawing order: the camera view covers the bubble while it fades in.
enum class OverlayLayer { bubble = 0, camera = 1 };

struct OverlayUpdate {
  // A WebP, PNG or JPEG picture; empty removes the layer.
  std::vector<std::uint8_t> image;
  // Where it goes in the video frame, in the frame's pixels; the picture is
  // scaled to this size.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double opacity = 1.0;
};

class OverlayLayers {
 public:
  void submit(OverlayLayer layer, OverlayUpdate update);

  // Decodes what arrived since the last call. A picture that cannot be
  // decoded leaves its layer as it was.
  void refresh(codec::ImageDecoder& decoder);
  bool anyShown() const;
  // Whether the shown layers hide all of a width × height frame, so the
  // screen under them need not be grabbed.
  bool coverWholeFrame(int width, int height) const;
  void drawOver(AVFrame& frame) const;

 private:
  struct Shown {
    codec::FrameHandle picture;
    int x = 0;
    int y = 0;
    double opacity = 1.0;
    bool opaque = false;
  };

  std::mutex mutex_;
  std::array<std::optional<OverlayUpdate>, 2> pending_;
  std::array<std::optional<Shown>, 2> shown_;  // worker only
};

}  // namespace kavio::recording
