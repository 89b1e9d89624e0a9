#include "lib/store/recordings_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lib/store/index_file.h"
#include "lib/store/posix_file.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::status(path, error));
}

bool newerFirst(const RecordingEntry& left, const RecordingEntry& right) {
  // std::string compares as unsigned bytes (char_traits<char>::compare uses
  // memcmp), with a prefix counting as smaller.
  return left.date > right.date;
}

// Whether `candidate` lies inside `folder`, both already canonical.
bool isInside(const fs::path& candidate, const fs::path& folder) {
  auto [folderEnd, candidateAt] = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
  return folderEnd == folder.end() && candidateAt != candidate.end();
}

// Deletes an entry's media file, but only inside the save folder.
Status removeMediaFile(const std::string& folder, const std::string& filePath) {
  if (!pathExists(filePath)) return done();
  auto inside = isInsideSaveFolder(folder, filePath);
  if (!inside) return fail(inside.error());
  if (!*inside) return done();
  return removeFile(filePath);
}

Status writeNewFile(const fs::path& path, std::span<const std::uint8_t> data) {
  auto file = createNewFile(path, 0666);
  if (!file) return std::move(file).takeError();
  Status written = writeAllAt(*file, 0, data);
  if (!written) return written;
  return file->close();
}

}  // namespace

Result<bool> isInsideSaveFolder(const std::string& folder, const std::string& filePath) {
  std::error_code error;
  const fs::path canonicalFolder = fs::canonical(folder, error);
  if (error) return fail(systemErrorText(error));
  const fs::path canonicalFile = fs::canonical(filePath, error);
  if (error) return fail(systemErrorText(error));
  return isInside(canonicalFile, canonicalFolder);
}

Result<std::vector<RecordingEntry>> listRecordings(const std::string& folder) {
  auto entries = readIndex(folder);
  if (!entries) return entries;
  std::erase_if(*entries, [](const RecordingEntry& entry) { return !pathExists(entry.file_path); });
  Status written = writeIndex(folder, *entries);
  if (!written) return fail(written.error());
  std::stable_sort(entries->begin(), entries->end(), newerFirst);
  return entries;
}

Result<SavedFile> storeNewRecording(const std::string& folder, const RecordingMetadata& meta,
                                    const PlaceMedia& placeMedia) {
  Status folderReady = ensureSaveFolder(folder);
  if (!folderReady) return fail(folderReady.error());
  const UniquePath target = uniqueRecordingPath(folder, sanitizeFileStem(meta.name));
  Status placed = placeMedia(target);
  if (!placed) return fail(placed.error());

  RecordingEntry entry{meta.id,       meta.name,    target.file_name, target.path.string(),
                       meta.duration, meta.size_mb, meta.date,        meta.chapters};
  auto entries = readIndex(folder);
  if (!entries) return fail(entries.error());
  std::erase_if(*entries, [&](const RecordingEntry& existing) { return existing.id == entry.id; });
  SavedFile saved{entry.file_path, entry.file_name};
  entries->push_back(std::move(entry));
  Status written = writeIndex(folder, *entries);
  if (!written) return fail(written.error());
  return saved;
}

Result<media::FinalizedWebm> finalizeRecordingFile(const std::filesystem::path& file,
                                                   const std::vector<ChapterEntry>& chapters) {
  std::vector<media::ChapterMark> marks;
  marks.reserve(chapters.size());
  for (const ChapterEntry& chapter : chapters) marks.push_back({chapter.time, chapter.label, chapter.id});
  return media::finalizeWebm(file, marks);
}

Result<SavedFile> saveRecording(const std::string& folder, const RecordingMetadata& meta,
                                std::span<const std::uint8_t> data) {
  return storeNewRecording(folder, meta, [&](const UniquePath& target) {
    Status written = writeNewFile(target.path, data);
    // The bytes are already safe under their name; finalizing only improves them.
    if (written) static_cast<void>(finalizeRecordingFile(target.path, meta.chapters));
    return written;
  });
}

Status deleteRecording(const std::string& folder, const std::string& id) {
  auto entries = readIndex(folder);
  if (!entries) return fail(entries.error());
  auto found = std::find_if(entries->begin(), entries->end(), [&](const RecordingEntry& entry) { return entry.id == id; });
  if (found == entries->end()) return done();
  const std::string filePath = found->file_path;
  entries->erase(found);
  Status removed = removeMediaFile(folder, filePath);
  if (!removed) return removed;
  return writeIndex(folder, *entries);
}

}  // namespace kavio::store
