#pragma once
// The binary path for large recordings: instead of one JSON array with a
// number per byte, the page streams the bytes in pieces into a recording in
// progress (pending_recording.h) in the save folder, then finishes the
// upload with the recording's metadata, which names, moves and indexes the
// file exactly like a save.
//
// UI thread only; owned by the host for the whole run. Each open upload
// keeps its file open and locked between pieces and remembers which page
// began it, so the uploads of a page that died can be finished for it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/pending_recording.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

struct UploadTicket {
  std::string upload_id;  // a random UUID (version 4), also the pending files' id
  std::filesystem::path pending_path;
};

class PendingUploads {
 public:
  // Starts a recording in progress in `folder` (see PendingRecording::create)
  // on behalf of the page `owner`.
  Result<UploadTicket> begin(const std::string& folder, const std::string& name,
                             const std::vector<ChapterEntry>& chapters, const std::string& owner);

  // Appends a piece. `offset` must equal the bytes received so far, so a
  // repeated or out-of-order piece is refused and nothing is written. A
  // failed write is cut back off the file, so the same piece can be sent
  // again; on a full disk the error's systemError() says so.
  Status append(const std::string& upload_id, std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Bytes received so far; 0 for an unknown upload.
  std::uint64_t received(const std::string& upload_id) const;

  // For a recording the host writes itself: see PendingRecording's
  // directWriter() and takeDirectlyWritten().
  Result<FileDescriptor> directWriter(const std::string& upload_id) const;
  Status takeDirectlyWritten(const std::string& upload_id);

  // The name and chapters a crash or a dead page would leave the recording with.
  Status updateDetails(const std::string& upload_id, const std::string& name,
                       const std::vector<ChapterEntry>& chapters);

  // Saves the upload as a recording (PendingRecording::finish). `folder`
  // must be the one given to begin. A failure before the file reaches its
  // final name keeps the upload open for another try; after that the upload
  // is over.
  Result<FinishedRecording> finish(const std::string& upload_id, const std::string& folder,
                                   const RecordingMetadata& meta);

  // Ends an upload nobody will finish. One that received nothing is removed;
  // one that holds bytes is never thrown away: it is saved as it is, with
  // the details last given (as finishFromDetails does).
  Status discard(const std::string& upload_id);

  // Saves every upload begun by `owner` as it is, with the name and chapters
  // last given, the time of the call as its date and the duration read from
  // the file; for when the page that owned them is gone. Empty ones are
  // removed. Gives what was saved.
  std::vector<FinishedRecording> finishAllOwnedBy(const std::string& owner);

 private:
  struct Upload {
    PendingRecording recording;
    std::string owner;
  };

  Result<FinishedRecording> finishFromDetails(Upload& upload);

  std::map<std::string, Upload, std::less<>> uploads_;
};

}  // namespace kavio::store
