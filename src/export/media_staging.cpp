/*
 * Keeps the imported files an export needs. create makes a unique folder. append grows one file
 * per asset id, piece by piece. The destructor deletes the folder with everything in it. media_
 * and sizes_ are parallel vectors with the same index; sizes_ holds the bytes each file has
 * received, and append checks it so pieces must arrive in order, with no gap or repeat.
 */
#include "export/media_staging.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "lib/store/posix_file.h"

namespace kavio::exporter {

Result<MediaStaging> MediaStaging::create(const std::filesystem::path& root) {
  // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the folder's real
  // path.
  std::string pattern = (root / "kavio-export-XXXXXX").string();
  // mkdtemp makes the folder readable by its owner only.
  if (!::mkdtemp(pattern.data())) return fail("Could not prepare the export: " + store::systemErrorText(errno));
  return MediaStaging(pattern);
}

MediaStaging::MediaStaging(MediaStaging&& other) noexcept
    : folder_(std::move(other.folder_)), media_(std::move(other.media_)), sizes_(std::move(other.sizes_)) {
  // Clearing the moved-from path means only the new owner's destructor removes the folder.
  other.folder_.clear();
}

MediaStaging::~MediaStaging() {
  if (folder_.empty()) return;
  // Removal errors are dropped, because a destructor has no way to report them.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Status MediaStaging::append(const std::string& asset_id, bool video, std::uint64_t offset,
                            std::span<const std::uint8_t> bytes) {
  auto found = std::find_if(media_.begin(), media_.end(), [&](const StagedMedia& m) { return m.asset_id == asset_id; });
  if (found == media_.end()) {
    if (offset != 0) return fail("The imported file " + asset_id + " must be sent from its first byte.");
    // Files are named by their position rather than by asset id, so text from the page never
    // becomes part of a path.
    const std::filesystem::path file = folder_ / ("media-" + std::to_string(media_.size()));
    auto created = store::createNewFile(file, S_IRUSR | S_IWUSR);
    if (!created) return fail("Could not copy an imported file for the export: " + created.error());
    if (Status closed = created->close(); !closed) return closed;
    media_.push_back({asset_id, file, video});
    sizes_.push_back(0);
    // found must point at the new entry so the offset check below sees its zero size.
    found = media_.end() - 1;
  }
  const std::size_t index = static_cast<std::size_t>(found - media_.begin());
  if (offset != sizes_[index]) {
    return fail("The piece at byte " + std::to_string(offset) + " of an imported file does not follow the " +
                std::to_string(sizes_[index]) + " bytes received.");
  }
  store::FileDescriptor file(::open(found->file.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file.isOpen()) return fail("Could not copy an imported file for the export: " + store::systemErrorText(errno));
  if (Status written = store::writeAllAt(file, offset, bytes); !written) {
    return fail("Could not copy an imported file for the export: " + written.error());
  }
  sizes_[index] += bytes.size();
  // sizes_ grows before the close, so a failing close still counts the bytes already written.
  return file.close();
}

}  // namespace kavio::exporter
