#include "lib/store/pending_uploads.h"

#include <array>
#include <cstdio>
#include <random>
#include <system_error>

#include <sys/stat.h>

#include "lib/store/recordings_store.h"
#include "lib/store/save_folder.h"

namespace kavio::store {
namespace {

constexpr const char* kUnknownUpload = "unknown upload";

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
  std::filesystem::path pendingPath = std::filesystem::path(folder) / (".mirelo-pending-" + uploadId + ".webm");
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

}  // namespace kavio::store
