#include "lib/store/recovery.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#include "lib/media/webm_scan.h"
#include "lib/store/index_file.h"
#include "lib/store/pending_completion.h"
#include "lib/store/pending_files.h"
#include "lib/store/pending_sidecar.h"
#include "lib/store/posix_file.h"
#include "lib/store/recovered_recording.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

// Smaller than this and not readable WebM: too little to be worth a library entry.
constexpr std::uint64_t kSmallestRecoverable = 1024;

// A recording's file, opened and locked; none when the name is absent or
// someone else holds the lock (then the recording is alive elsewhere).
struct LockedFile {
  FileDescriptor file;
  struct stat info {};
};

enum class LockOutcome { locked, absent, busy };

LockOutcome lockByName(const fs::path& path, LockedFile& locked) {
  FileDescriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) return errno == ENOENT ? LockOutcome::absent : LockOutcome::busy;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return LockOutcome::busy;
  auto taken = tryLockExclusive(file);
  if (!taken || !*taken) return LockOutcome::busy;
  // The name may have moved on to another file between the open and the lock.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || named.st_ino != info.st_ino || named.st_dev != info.st_dev) {
    return LockOutcome::busy;
  }
  locked = LockedFile{std::move(file), info};
  return LockOutcome::locked;
}

bool isListed(const std::vector<RecordingEntry>& entries, const std::string& id) {
  return std::any_of(entries.begin(), entries.end(), [&](const RecordingEntry& entry) { return entry.id == id; });
}

bool namesAnotherEntry(const std::vector<RecordingEntry>& entries, const RecordingEntry& details) {
  return std::any_of(entries.begin(), entries.end(), [&](const RecordingEntry& entry) {
    return entry.file_path == details.file_path && entry.id != details.id;
  });
}

// The sidecar is a file in the folder that anyone with access may edit: it
// may only name a file directly in the folder.
bool isInFolder(const std::string& folder, const std::string& path) {
  return fs::path(path).lexically_normal().parent_path() == (fs::path(folder) / "").lexically_normal().parent_path();
}

bool isSmallAndUnreadable(const LockedFile& media) {
  const auto size = static_cast<std::uint64_t>(media.info.st_size);
  return size < kSmallestRecoverable && !media::scanWebm(media.file, size).ok();
}

using Outcome = Result<std::optional<SavedFile>>;

std::optional<SavedFile> savedFile(const RecordingEntry& entry) { return SavedFile{entry.file_path, entry.file_name}; }

// The finish died after the file took its final name: only the index entry
// (and the cleaning up) are missing. None when that is not the case.
std::optional<Outcome> finishListing(const std::string& folder, const PendingNames& names,
                                     const std::optional<RecordingEntry>& details, bool mediaLocked) {
  if (!details || details->file_name.empty() || !isInFolder(folder, details->file_path)) return std::nullopt;
  LockedFile target;
  // Without the pending file, the final file carries the lock of a finish
  // still under way.
  if (!mediaLocked && lockByName(details->file_path, target) == LockOutcome::busy) return Outcome(std::nullopt);
  auto entries = readIndex(folder);
  if (!entries) return Outcome(std::move(entries).takeError());
  if (isListed(*entries, details->id)) {
    removePendingFiles(names);
    return Outcome(std::nullopt);
  }
  struct stat info {};
  if (::stat(details->file_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || namesAnotherEntry(*entries, *details)) {
    return std::nullopt;
  }
  FinishedRecording placed;
  placed.entry = *details;
  if (placed.entry.size_mb.empty()) placed.entry.size_mb = sizeMebibytesText(static_cast<std::uint64_t>(info.st_size));
  if (placed.entry.duration.empty()) placed.entry.duration = durationText(0);
  if (Status listed = listPlaced(folder, names, placed); !listed) return Outcome(std::move(listed).takeError());
  return Outcome(savedFile(placed.entry));
}

Outcome recoverOne(const std::string& folder, const std::string& id) {
  const PendingNames names = pendingNamesFor(folder, id);
  LockedFile media;
  const LockOutcome lock = lockByName(names.media, media);
  if (lock == LockOutcome::busy) return std::optional<SavedFile>();
  std::optional<RecordingEntry> details;
  if (auto read = readSidecar(names.sidecar)) details = std::move(*read);

  if (auto listed = finishListing(folder, names, details, lock == LockOutcome::locked)) return std::move(*listed);
  if (lock == LockOutcome::absent || media.info.st_size == 0 || isSmallAndUnreadable(media)) {
    removePendingFiles(names);
    return std::optional<SavedFile>();
  }

  RecordingEntry recovered = details.value_or(RecordingEntry{});
  if (recovered.id.empty()) recovered.id = randomUuid();
  if (recovered.name.empty()) recovered.name = recoveredRecordingName(media.info.st_mtim.tv_sec);
  auto entries = readIndex(folder);
  if (!entries) return std::move(entries).takeError();
  if (isListed(*entries, recovered.id)) {
    removePendingFiles(names);
    return std::optional<SavedFile>();
  }
  if (recovered.date.empty()) recovered.date = isoUtcWithMilliseconds(media.info.st_mtim);
  auto finished = completePending(folder, names, media.file, std::move(recovered));
  if (!finished) return std::move(finished).takeError();
  return savedFile(finished->entry);
}

}  // namespace

Result<std::vector<SavedFile>> recoverAbandoned(const std::string& folder) {
  std::vector<SavedFile> recovered;
  std::error_code error;
  fs::directory_iterator listing(folder, error);
  if (error == std::errc::no_such_file_or_directory) return recovered;
  if (error) return fail(systemErrorText(error));
  // Collected first: recovering moves files within the folder being listed.
  std::set<std::string> ids;
  // increment(error) rather than a range-for, which would throw.
  for (; listing != fs::directory_iterator(); listing.increment(error)) {
    if (auto id = pendingIdOf(listing->path().filename().string())) ids.insert(std::move(*id));
  }
  if (error) return fail(systemErrorText(error));
  removeInterruptedIndexWrites(folder);

  std::optional<Error> firstFailure;
  for (const std::string& id : ids) {
    auto outcome = recoverOne(folder, id);
    if (!outcome && !firstFailure) firstFailure = std::move(outcome).takeError();
    else if (outcome && *outcome) recovered.push_back(std::move(**outcome));
  }
  if (firstFailure) return *firstFailure;
  return recovered;
}

}  // namespace kavio::store
