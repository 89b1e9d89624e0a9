#pragma once
// The binary path for large recordings: instead of one JSON array with a
// number per byte, the page streams the bytes in pieces into a hidden pending
// file in the save folder, then finishes the upload with the recording's
// metadata, which names, moves and indexes the file exactly like a save.
//
// UI thread only, like every store operation; owned by the host for the whole
// run. Each open upload keeps its file open between pieces. Pending files of
// uploads never finished stay on disk (they may hold the only copy of a
// recording); they are hidden and readable by the owner only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

struct UploadTicket {
  std::string upload_id;  // a random UUID (version 4)
  std::filesystem::path pending_path;
};

class PendingUploads {
 public:
  // Creates the folder if needed and a new empty pending file
  // "<folder>/.mirelo-pending-<upload_id>.webm" with mode 0600.
  Result<UploadTicket> begin(const std::string& folder);

  // Appends a piece. `offset` must equal the bytes received so far, so a
  // repeated or out-of-order piece is refused and nothing is written. A failed
  // write is cut back off the file, so the same piece can be sent again.
  Status append(const std::string& upload_id, std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Bytes received so far; 0 for an unknown upload.
  std::uint64_t received(const std::string& upload_id) const;

  // Saves the upload as a recording, as saveRecording would save the same
  // bytes, moving the pending file to its free name (never over an existing
  // file). `folder` must be the one given to begin. A failure before the move
  // keeps the upload open for another try; after the move the upload is over
  // and the file stays where it is, as after a failed save.
  Result<SavedFile> finish(const std::string& upload_id, const std::string& folder, const RecordingMetadata& meta);

  // Forgets the upload and removes its pending file.
  Status abort(const std::string& upload_id);

 private:
  struct Upload {
    std::string folder;
    std::filesystem::path pending_path;
    FileDescriptor file;
    std::uint64_t received = 0;
  };

  std::map<std::string, Upload, std::less<>> uploads_;
};

}  // namespace kavio::store
