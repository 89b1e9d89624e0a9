#pragma once
// One recording being written into the save folder, whatever writes it (the
// page's upload today; a native encoder can use the same class): a hidden
// pending file that only grows, locked for as long as this object lives so
// no other process takes it over, with its details in a sidecar from the
// first moment and some disk space held back for finishing. See
// pending_files.h for the names and pending_completion.h for the finish.
//
// Not thread-safe: one thread at a time (the UI thread for uploads). A
// writer of its own (a muxer writing to a descriptor) may write on another
// thread through directWriter() meanwhile. The pending file outlives the
// object unless finished or empty: it may hold the only copy of a recording,
// and recovery (recovery.h) lists it later.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/pending_completion.h"
#include "lib/store/pending_files.h"
#include "lib/store/posix_file.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

class PendingRecording {
 public:
  // Creates the folder if needed (0700), the empty pending file (0600,
  // locked), its sidecar with `name` and `chapters` under a new random id,
  // and the reserve.
  static Result<PendingRecording> create(const std::string& folder, const std::string& name,
                                         const std::vector<ChapterEntry>& chapters);

  PendingRecording(PendingRecording&&) noexcept = default;
  PendingRecording& operator=(PendingRecording&&) noexcept = default;
  // Closes the file (ending the lock). An empty one is removed with its
  // sidecar; anything else stays for recovery.
  ~PendingRecording();

  // Appends at the end. On failure the file is cut back to the bytes written
  // before, so the same bytes can be appended again; the error's
  // systemError() is ENOSPC or EDQUOT when the disk is full.
  Status append(std::span<const std::uint8_t> bytes);

  // A second descriptor of the pending file, for a writer that appends to it
  // itself, from any thread, instead of through append(). It shares the
  // lock: the file stays locked while either descriptor is open. Call
  // takeDirectlyWritten() once that writer is done and before finish().
  Result<FileDescriptor> directWriter() const;
  // Counts what is in the file now as written, so that finish() saves it all.
  Status takeDirectlyWritten();

  // Keeps the name and chapters a crash would leave the recording with.
  Status updateDetails(const std::string& name, const std::vector<ChapterEntry>& chapters);

  // Saves the bytes written so far as a recording described by `meta` (see
  // completePending). Also works when the save folder was deleted meanwhile:
  // it is made again and the bytes, still reachable through the open file,
  // are written back into it. A failure before the file reaches its final
  // name leaves this object as it was, to try again; after that, it is over.
  Result<FinishedRecording> finish(const RecordingMetadata& meta);

  // Whether finish has run up to the final name (successfully or not).
  bool isClosed() const { return !media_.isOpen(); }

  const std::string& id() const { return id_; }
  const std::string& folder() const { return folder_; }
  const PendingNames& names() const { return names_; }
  std::uint64_t size() const { return written_; }
  // The details the sidecar holds: id, name, chapters.
  const RecordingEntry& details() const { return details_; }

 private:
  PendingRecording(std::string folder, std::string id, FileDescriptor media, RecordingEntry details);
  // Puts the bytes back under the pending name if the folder or the file
  // was deleted while the recording was written.
  Status restoreIfUnlinked();

  std::string folder_;
  std::string id_;
  PendingNames names_;
  FileDescriptor media_;
  std::uint64_t written_ = 0;
  RecordingEntry details_;
};

// Bytes held back by the reserve: enough for the sidecar and a new index of
// `indexBytes` written beside the old one.
std::uint64_t reserveBytesFor(std::uint64_t indexBytes);

}  // namespace kavio::store
