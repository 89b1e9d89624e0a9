#include "lib/store/pending_uploads.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

#include "lib/store/recordings_store.h"
#include "lib/store/recovered_recording.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

constexpr const char* kUnknownUpload = "unknown upload";
constexpr std::string_view kPendingPrefix = ".mirelo-pending-";
constexpr std::string_view kPendingSuffix = ".webm";
// Smaller than this and not readable WebM: too little to be worth a library entry.
constexpr std::uint64_t kSmallestRecoverable = 1024;

std::filesystem::path pendingPathFor(const std::string& folder, const std::string& uploadId) {
  return std::filesystem::path(folder) / (std::string(kPendingPrefix) + uploadId + std::string(kPendingSuffix));
}

bool isPendingFileName(std::string_view name) {
  return name.size() > kPendingPrefix.size() + kPendingSuffix.size() && name.starts_with(kPendingPrefix) &&
         name.ends_with(kPendingSuffix);
}

// The temporary file of a finalize interrupted by a crash: the pending file
// beside it still holds the recording.
bool isInterruptedFinalize(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (!name.starts_with(kPendingPrefix)) return false;
  const std::filesystem::path pending = path.parent_path() / path.stem();
  return isPendingFileName(pending.filename().string()) && media::finalizingPathFor(pending) == path;
}

// RFC 4122 version 4: 122 random bits, the version nibble 4 and the variant bits 10.
std::string randomUuid() {
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t index = 0; index < bytes.size(); index += 4) {
    const std::uint32_t word = source();
    for (std::size_t shift = 0; shift < 4; ++shift) bytes[index + shift] = static_cast<std::uint8_t>(word >> (8 * shift));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  char hex[3];
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (index == 4 || index == 6 || index == 8 || index == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[index]);
    text += hex;
  }
  return text;
}

}  // namespace

Result<UploadTicket> PendingUploads::begin(const std::string& folder) {
  Status folderReady = ensureSaveFolder(folder);
  if (!folderReady) return fail(folderReady.error());
  std::string uploadId = randomUuid();
  std::filesystem::path pendingPath = pendingPathFor(folder, uploadId);
  // Owner-only from the first byte: a recording in progress is private.
  auto file = createNewFile(pendingPath, S_IRUSR | S_IWUSR);
  if (!file) return std::move(file).takeError();
  uploads_.emplace(uploadId, Upload{folder, pendingPath, std::move(*file), 0});
  return UploadTicket{std::move(uploadId), std::move(pendingPath)};
}

Status PendingUploads::append(const std::string& upload_id, std::uint64_t offset,
                              std::span<const std::uint8_t> bytes) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  Upload& upload = found->second;
  if (offset != upload.received) {
    return fail("upload piece at byte " + std::to_string(offset) + " does not follow the " +
                std::to_string(upload.received) + " bytes received so far");
  }
  Status written = writeAllAt(upload.file, offset, bytes);
  if (!written) {
    // Cut off a partly written piece so the file again holds exactly the
    // received bytes; should that fail too, finish refuses the mismatch.
    if (Status cut = truncateTo(upload.file, upload.received); !cut) return fail(written.error() + "; " + cut.error());
    return written;
  }
  upload.received += bytes.size();
  return done();
}

std::uint64_t PendingUploads::received(const std::string& upload_id) const {
  auto found = uploads_.find(upload_id);
  return found == uploads_.end() ? 0 : found->second.received;
}

Result<SavedFile> PendingUploads::finish(const std::string& upload_id, const std::string& folder,
                                         const RecordingMetadata& meta) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  Upload& upload = found->second;
  if (folder != upload.folder) return fail("upload " + upload_id + " was started for the folder " + upload.folder);

  auto onDisk = fileSize(upload.file);
  if (!onDisk) return std::move(onDisk).takeError();
  if (*onDisk != upload.received) {
    return fail("upload " + upload_id + " holds " + std::to_string(*onDisk) + " bytes on disk but " +
                std::to_string(upload.received) + " were received");
  }

  bool moved = false;
  auto saved = storeNewRecording(folder, meta, [&](const UniquePath& target) -> Status {
    if (finalizeRecordingFile(upload.pending_path, meta.chapters)) {
      // The rewrite replaced the pending file: follow it, so that a retry
      // after a failed move checks and moves the file now on disk.
      FileDescriptor rewritten(::open(upload.pending_path.c_str(), O_WRONLY | O_CLOEXEC));
      // fstat of a descriptor that failed to open fails too (EBADF).
      if (auto size = fileSize(rewritten)) {
        upload.file = std::move(rewritten);
        upload.received = *size;
      }
    }
    Status renamed = renameWithoutReplacing(upload.pending_path, target.path);
    if (!renamed) return renamed;
    moved = true;
    return upload.file.close();
  });
  if (moved) uploads_.erase(found);
  return saved;
}

Status PendingUploads::abort(const std::string& upload_id) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  std::error_code error;
  // A pending file that is already gone is as good as removed.
  std::filesystem::remove(found->second.pending_path, error);
  if (error) return fail(systemErrorText(error));
  uploads_.erase(found);
  return done();
}

Result<FileDescriptor> PendingUploads::directWriter(const std::string& upload_id) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  FileDescriptor writer(::fcntl(found->second.file.get(), F_DUPFD_CLOEXEC, 0));
  if (!writer.isOpen()) return fail(systemErrorText(errno));
  return writer;
}

Status PendingUploads::takeDirectlyWritten(const std::string& upload_id) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  auto size = fileSize(found->second.file);
  if (!size) return fail(size.error());
  found->second.received = *size;
  return done();
}

Status PendingUploads::release(const std::string& upload_id) {
  if (uploads_.erase(upload_id) == 0) return fail(kUnknownUpload);
  return done();
}

bool PendingUploads::isOpenPendingFile(const std::string& file_name) const {
  return std::any_of(uploads_.begin(), uploads_.end(),
                     [&](const auto& entry) { return entry.second.pending_path.filename() == file_name; });
}

Result<std::vector<SavedFile>> PendingUploads::recoverAbandoned(const std::string& folder) {
  std::vector<SavedFile> recovered;
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (error == std::errc::no_such_file_or_directory) return recovered;
  if (error) return fail(systemErrorText(error));
  // Collected first: recovering moves files within the folder being listed.
  std::vector<std::filesystem::path> abandoned;
  std::vector<std::filesystem::path> interrupted;
  // increment(error) rather than a range-for, which would throw.
  for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
    const std::filesystem::path& path = listing->path();
    const std::string name = path.filename().string();
    if (isPendingFileName(name) && !isOpenPendingFile(name)) abandoned.push_back(path);
    if (isInterruptedFinalize(path)) interrupted.push_back(path);
  }
  if (error) return fail(systemErrorText(error));
  // A finalize runs inside one command, so none is under way while this
  // runs; one that cannot be removed now is tried again at the next call.
  std::error_code ignored;
  for (const auto& path : interrupted) std::filesystem::remove(path, ignored);

  std::optional<Error> firstFailure;
  for (const auto& path : abandoned) {
    auto outcome = recoverPendingFile(folder, path);
    if (!outcome && !firstFailure) firstFailure = std::move(outcome).takeError();
    else if (outcome && *outcome) recovered.push_back(std::move(**outcome));
  }
  if (firstFailure) return *firstFailure;
  return recovered;
}

Result<std::optional<SavedFile>> PendingUploads::recoverPendingFile(const std::string& folder,
                                                                     const std::filesystem::path& path) {
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return fail(systemErrorText(errno));
  const auto size = static_cast<std::uint64_t>(before.st_size);
  if (size == 0) {
    if (Status removed = removeFile(path); !removed) return std::move(removed).takeError();
    return std::optional<SavedFile>();
  }
  auto finalized = finalizeRecordingFile(path, {});
  if (!finalized && size < kSmallestRecoverable) {
    if (Status removed = removeFile(path); !removed) return std::move(removed).takeError();
    return std::optional<SavedFile>();
  }
  struct stat after {};
  if (::stat(path.c_str(), &after) != 0) return fail(systemErrorText(errno));

  // A file that is not readable WebM is still kept: it may play, and its
  // duration is then unknown.
  const RecordingMetadata meta{randomUuid(),
                               recoveredRecordingName(before.st_mtim.tv_sec),
                               durationText(finalized ? finalized->duration_ms : 0),
                               sizeMebibytesText(static_cast<std::uint64_t>(after.st_size)),
                               isoUtcWithMilliseconds(before.st_mtim),
                               {}};
  auto saved = storeNewRecording(folder, meta, [&](const UniquePath& target) {
    return renameWithoutReplacing(path, target.path);
  });
  if (!saved) return std::move(saved).takeError();
  return std::optional<SavedFile>(std::move(*saved));
}

}  // namespace kavio::store
