#pragma once
// Renders an export request into a WebM file, frame by frame as fast as the
// machine allows: each output frame's time goes through the edit to a
// source time, the source's picture then is composed by the frame rules and
// encoded with the preset's codec, size and bitrate; the sound follows in
// step. Portable: no Qt, no shell; the caller owns threads and the file.
#include <functional>
#include <vector>

#include "export/edit_timeline.h"
#include "export/export_request.h"
#include "export/media_layers.h"

namespace kavio::exporter {

struct RenderControl {
  // Called with 0-1 after every frame, on the rendering thread.
  std::function<void(double)> progress = nullptr;
  // Polled before every frame; true stops the render with kCancelledText.
  std::function<bool()> cancelled = nullptr;
};

inline constexpr char kCancelledText[] = "The export was cancelled.";

// libvpx's settings for an export. Measured on the busy-screen recording at
// 1080p and 8 Mbit/s: VP9's "good" deadline (at its fastest, speed 5) costs
// five times the CPU of the real-time one at speed 8 for a file of the same
// size, which would make an export slower than the recording itself.
struct VideoEncoding {
  int speed = 8;
  bool realtime = true;
  int threads = 2;
};

struct RenderedExport {
  double output_seconds = 0;
  std::int64_t frames = 0;
  bool has_sound = false;
};

// Writes the whole file to `fd` (left open). On failure the bytes written so
// far are the caller's to discard.
Result<RenderedExport> renderExport(const ExportRequest& request, const std::vector<StagedMedia>& media, int fd,
                                    const RenderControl& control, const VideoEncoding& encoding = {});

}  // namespace kavio::exporter
