/*
 * Keeps every open upload in a map from its id to a recording in progress and the page that began
 * it. begin creates and registers the recording. The per-piece calls look the id up and forward to
 * it, failing the same way for an unknown id. finish saves an upload and removes it once the
 * recording reports it closed. discard and finishAllOwnedBy save uploads that hold bytes using
 * their stored details, then always drop them.
 */
#include "lib/store/pending_uploads.h"

#include <ctime>

#include "lib/store/recovered_recording.h"

namespace kavio::store {
namespace {

// The one error text every lookup gives for an id that is not in the map.
constexpr const char* kUnknownUpload = "unknown upload";

}  // namespace

Result<UploadTicket> PendingUploads::begin(const std::string& folder, const std::string& name,
                                           const std::vector<ChapterEntry>& chapters, const std::string& owner) {
  auto recording = PendingRecording::create(folder, name, chapters);
  // A failed create leaves nothing registered.
  if (!recording) return std::move(recording).takeError();
  UploadTicket ticket{recording->id(), recording->names().media};
  // The map key is the recording's own id, which is also the ticket's upload_id.
  uploads_.emplace(ticket.upload_id, Upload{std::move(*recording), owner});
  return ticket;
}

Status PendingUploads::append(const std::string& upload_id, std::uint64_t offset,
                              std::span<const std::uint8_t> bytes) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  PendingRecording& recording = found->second.recording;
  // Pieces must arrive strictly in order: after 1000 bytes, a piece at offset 1000 is accepted,
  // while a repeat at 0 or a gap at 2000 is refused before anything is written.
  if (offset != recording.size()) {
    return fail("upload piece at byte " + std::to_string(offset) + " does not follow the " +
                std::to_string(recording.size()) + " bytes received so far");
  }
  return recording.append(bytes);
}

std::uint64_t PendingUploads::received(const std::string& upload_id) const {
  auto found = uploads_.find(upload_id);
  // An unknown id and an empty upload both read as 0.
  return found == uploads_.end() ? 0 : found->second.recording.size();
}

Result<FileDescriptor> PendingUploads::directWriter(const std::string& upload_id) const {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  return found->second.recording.directWriter();
}

Status PendingUploads::takeDirectlyWritten(const std::string& upload_id) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  return found->second.recording.takeDirectlyWritten();
}

Status PendingUploads::updateDetails(const std::string& upload_id, const std::string& name,
                                     const std::vector<ChapterEntry>& chapters) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  return found->second.recording.updateDetails(name, chapters);
}

Result<FinishedRecording> PendingUploads::finish(const std::string& upload_id, const std::string& folder,
                                                 const RecordingMetadata& meta) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  PendingRecording& recording = found->second.recording;
  if (folder != recording.folder()) {
    return fail("upload " + upload_id + " was started for the folder " + recording.folder());
  }
  auto finished = recording.finish(meta);
  // The entry goes only once the recording is closed, so a failure that leaves it open keeps the
  // upload for another try.
  if (recording.isClosed()) uploads_.erase(found);
  return finished;
}

Result<FinishedRecording> PendingUploads::finishFromDetails(Upload& upload) {
  const RecordingEntry& details = upload.recording.details();
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // An empty name becomes a recovered name built from the current seconds. The date is the same
  // instant, and duration and size are left empty.
  const std::string name = details.name.empty() ? recoveredRecordingName(now.tv_sec) : details.name;
  return upload.recording.finish(
      RecordingMetadata{details.id, name, "", "", isoUtcWithMilliseconds(now), details.chapters});
}

Status PendingUploads::discard(const std::string& upload_id) {
  auto found = uploads_.find(upload_id);
  if (found == uploads_.end()) return fail(kUnknownUpload);
  Status outcome = done();
  // An empty upload is skipped. A failed save is reported, but the entry is still erased below.
  if (found->second.recording.size() > 0) {
    auto saved = finishFromDetails(found->second);
    if (!saved) outcome = std::move(saved).takeError();
  }
  // Dropping the recording removes an empty one and leaves anything that
  // could not be saved now to recovery.
  uploads_.erase(found);
  return outcome;
}

std::vector<FinishedRecording> PendingUploads::finishAllOwnedBy(const std::string& owner) {
  std::vector<FinishedRecording> saved;
  // The iterator advances by hand because erase returns the next element.
  for (auto upload = uploads_.begin(); upload != uploads_.end();) {
    if (upload->second.owner != owner) {
      ++upload;
      continue;
    }
    if (upload->second.recording.size() > 0) {
      // A failed save is not reported; that upload is dropped from the map all the same.
      if (auto finished = finishFromDetails(upload->second)) saved.push_back(std::move(*finished));
    }
    upload = uploads_.erase(upload);
  }
  return saved;
}

}  // namespace kavio::store
