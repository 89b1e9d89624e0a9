#include "lib/store/recordings_store.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "lib/store/index_file.h"
#include "lib/store/posix_file.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

// A folder, a device or a dangling name is not a recording: it is neither
// listed nor deleted.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

// Deletes an entry's media file, but only a regular file inside the save
// folder: the index is plain text a user can edit, and a hand-made entry must
// not make the library delete arbitrary files.
Status removeMediaFile(const std::string& folder, const std::string& filePath) {
  if (!isRegularFile(filePath)) return done();
  std::error_code error;
  const fs::path canonicalFolder = fs::canonical(folder, error);
  if (error) return fail(systemErrorText(error));
  const fs::path canonicalFile = fs::canonical(filePath, error);
  if (error) return fail(systemErrorText(error));
  if (!isInside(canonicalFile, canonicalFolder)) return done();
  return removeFile(filePath);
}

Status writeNewFile(const fs::path& path, std::span<const std::uint8_t> data) {
  auto file = createNewFile(path, S_IRUSR | S_IWUSR);
  if (!file) return std::move(file).takeError();
  Status written = writeAllAt(*file, 0, data);
  if (!written) return written;
  return file->close();
}

}  // namespace

Result<std::vector<RecordingEntry>> listRecordings(const std::string& folder) {
  auto entries = readIndex(folder);
  if (!entries) return entries;
  const auto gone = [](const RecordingEntry& entry) { return !isRegularFile(entry.file_path); };
  if (std::erase_if(*entries, gone) > 0) {
    // Persisting the drop is a courtesy: a read-only folder still lists. Run
    // again under the lock, since the index may have changed since it was read.
    static_cast<void>(updateIndex(folder, [&](std::vector<RecordingEntry>& current) -> Result<bool> {
      return std::erase_if(current, gone) > 0;
    }));
  }
  std::stable_sort(entries->begin(), entries->end(), newerFirst);
  return entries;
}

Status addIndexEntry(const std::string& folder, RecordingEntry entry) {
  return updateIndex(folder, [&](std::vector<RecordingEntry>& entries) -> Result<bool> {
    std::erase_if(entries, [&](const RecordingEntry& existing) { return existing.id == entry.id; });
    entries.push_back(entry);
    return true;
  });
}

Result<SavedFile> storeNewRecording(const std::string& folder, const RecordingMetadata& meta,
                                    const PlaceMedia& placeMedia) {
  Status folderReady = ensureSaveFolder(folder);
  if (!folderReady) return fail(folderReady.error());
  const std::string stem = sanitizeFileStem(meta.name);
  UniquePath target = uniqueRecordingPath(folder, stem);
  Status placed = placeMedia(target);
  // Another program took the free name between the check and the creation.
  while (!placed && placed.systemError() == EEXIST) {
    target = uniqueRecordingPath(folder, stem);
    placed = placeMedia(target);
  }
  if (!placed) return std::move(placed).takeError();

  RecordingEntry entry{meta.id,       meta.name,    target.file_name, target.path.string(),
                       meta.duration, meta.size_mb, meta.date,        meta.chapters};
  SavedFile saved{entry.file_path, entry.file_name};
  Status indexed = addIndexEntry(folder, std::move(entry));
  if (!indexed) return std::move(indexed).takeError();
  return saved;
}

std::vector<media::ChapterMark> chapterMarks(const std::vector<ChapterEntry>& chapters) {
  std::vector<media::ChapterMark> marks;
  marks.reserve(chapters.size());
  for (const ChapterEntry& chapter : chapters) marks.push_back({chapter.time, chapter.label, chapter.id});
  return marks;
}

Result<media::FinalizedWebm> finalizeRecordingFile(const std::filesystem::path& file,
                                                   const std::vector<ChapterEntry>& chapters) {
  return media::finalizeWebm(file, chapterMarks(chapters));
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
  // An id that is not listed changes nothing, not even a lock file.
  auto entries = readIndex(folder);
  if (!entries) return std::move(entries).takeError();
  if (std::none_of(entries->begin(), entries->end(), [&](const RecordingEntry& entry) { return entry.id == id; })) {
    return done();
  }
  return updateIndex(folder, [&](std::vector<RecordingEntry>& entries) -> Result<bool> {
    // Every entry with the id goes: a hand-edited index may repeat one, and
    // an entry left behind would come back at the next listing.
    for (const RecordingEntry& entry : entries) {
      if (entry.id != id) continue;
      Status removed = removeMediaFile(folder, entry.file_path);
      if (!removed) return std::move(removed).takeError();
    }
    return std::erase_if(entries, [&](const RecordingEntry& entry) { return entry.id == id; }) > 0;
  });
}

}  // namespace kavio::store
