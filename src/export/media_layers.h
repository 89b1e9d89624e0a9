#pragma once
// Imported pictures and clips laid over the picture: each file decoded once
// (a still) or positioned frame by frame (a clip, never played: it shows the
// frame at the time since the layer began), sized and placed by the frame
// rules. A file that cannot be read is left out of the frames, as the page
// leaves out one it cannot load.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/export_request.h"
#include "export/frame_geometry.h"
#include "lib/core/result.h"

struct AVFrame;

namespace kavio::exporter {

// An imported file copied into the export's private folder.
struct StagedMedia {
  std::string asset_id;
  std::filesystem::path file;
  bool video = false;  // a clip rather than a still picture
};

class MediaLayers {
 public:
  MediaLayers(const std::vector<MediaLayerPlacement>& layers, const std::vector<StagedMedia>& staged, Size frame);
  ~MediaLayers();
  MediaLayers(const MediaLayers&) = delete;
  MediaLayers& operator=(const MediaLayers&) = delete;

  // Draws the layers shown at source time t, in list order.
  Status drawAt(double t, AVFrame& target);

 private:
  struct Layer;
  std::vector<std::unique_ptr<Layer>> layers_;
};

}  // namespace kavio::exporter
