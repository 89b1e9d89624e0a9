#pragma once
// The imported pictures and clips an export draws, copied from the page
// into a private folder (owner only) that lives as long as the export. The
// page sends bytes, never a path: the host names the files itself.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "export/media_layers.h"
#include "lib/core/result.h"

namespace kavio::exporter {

class MediaStaging {
 public:
  // A new folder under `root` (the system's temporary folder).
  static Result<MediaStaging> create(const std::filesystem::path& root);
  MediaStaging(MediaStaging&& other) noexcept;
  MediaStaging& operator=(MediaStaging&&) = delete;
  MediaStaging(const MediaStaging&) = delete;
  ~MediaStaging();  // removes the folder and everything in it

  // Appends bytes to the asset's file. `offset` must equal what the asset
  // holds so far (0 starts it), so a repeated or lost piece is refused.
  Status append(const std::string& asset_id, bool video, std::uint64_t offset, std::span<const std::uint8_t> bytes);

  const std::vector<StagedMedia>& media() const { return media_; }

 private:
  explicit MediaStaging(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::filesystem::path folder_;
  std::vector<StagedMedia> media_;
  std::vector<std::uint64_t> sizes_;  // bytes held, per entry of media_
};

}  // namespace kavio::exporter
