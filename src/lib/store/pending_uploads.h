#pragma once
// The binary path for large recordings: instead of one JSON array with a
// number per byte, the page streams the bytes in pieces into a hidden pending
// file in the save folder, then finishes the upload with the recording's
// metadata, which names, moves and indexes the file exactly like a save.
//
// UI thread only, like every store operation; owned by the host for the whole
// run. Each open upload keeps its file open between pieces. Pending files of
// uploads never finished stay on disk (they may hold the only copy of a
// recording); they are hidden and readable by the owner only, and
// recoverAbandoned turns those of an earlier run into recordings.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
  // bytes: finalized (duration, cues, `meta.chapters`; see
  // finalizeRecordingFile, whose failure keeps the bytes and still saves),
  // then moved to its free name (never over an existing file). `folder` must
  // be the one given to begin. A failure before the move keeps the upload
  // open for another try; after the move the upload is over and the file
  // stays where it is, as after a failed save.
  Result<SavedFile> finish(const std::string& upload_id, const std::string& folder, const RecordingMetadata& meta);

  // Forgets the upload and removes its pending file.
  Status abort(const std::string& upload_id);

  // For a recording the host writes itself: a second descriptor of the
  // pending file, for a writer that appends to it directly (from any thread)
  // instead of through append().
  Result<FileDescriptor> directWriter(const std::string& upload_id);
  // Counts what the direct writer put in the file as received, so that
  // finish() takes the file as it is. Call once the writer has closed it.
  Status takeDirectlyWritten(const std::string& upload_id);
  // Forgets the upload but keeps its pending file, which the next listing
  // recovers like one left by a crash.
  Status release(const std::string& upload_id);

  // Saves every pending file in `folder` that no upload of this process has
  // open: left by a crash, a kill or a quit during a recording, it holds the
  // recording up to its last piece. Each is finalized and stored like any
  // save as "Recovered recording <local date and time>", with a new id, the
  // file's modification time as its date and the duration read from the
  // file. An empty file, or one under 1 KiB that is not readable WebM, is
  // deleted. Files are tried one by one; the first failure is returned after
  // all were tried, and a file that failed stays for the next call. A folder
  // that does not exist holds nothing to recover.
  Result<std::vector<SavedFile>> recoverAbandoned(const std::string& folder);

 private:
  struct Upload {
    std::string folder;
    std::filesystem::path pending_path;
    FileDescriptor file;
    std::uint64_t received = 0;
  };

  bool isOpenPendingFile(const std::string& file_name) const;
  // nullopt when the file was deleted rather than recovered.
  Result<std::optional<SavedFile>> recoverPendingFile(const std::string& folder, const std::filesystem::path& path);

  std::map<std::string, Upload, std::less<>> uploads_;
};

}  // namespace kavio::store
