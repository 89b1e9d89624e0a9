#pragma once
// The one way a recording in progress becomes a listed recording, shared by
// the finish of an upload, the finish of a recording whose page died, and
// the recovery of one whose process died.
#include <string>

#include "lib/core/result.h"
#include "lib/store/pending_files.h"
#include "lib/store/posix_file.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

struct FinishedRecording {
  RecordingEntry entry;        // as listed in the index
  bool finalized = false;      // the file got its duration and cues
  std::string finalize_error;  // why it kept its recorded form, when it did
};

// Finishes the recording whose bytes are the pending file `media` (the
// caller holds its lock for the whole call). `details` gives id, name, date
// and chapters; an empty duration or size is taken from the file. The steps,
// each leaving a state from which recovery (recovery.h) ends the job should
// the process die there:
//   1. the reserve is removed, making room for the rest on a full disk;
//   2. a free final name is chosen and written into the sidecar;
//   3. the bytes are rewritten with duration, cues and chapters into the
//      finalizing file, or, when that cannot be done, kept as recorded;
//   4. that file (or the pending file itself) takes the final name;
//   5. the entry goes into the index;
//   6. what is left of the pending files is removed.
// When step 5 fails (an index that cannot be written) the file stays under
// its final name with the sidecar naming it, and the next recovery lists it.
Result<FinishedRecording> completePending(const std::string& folder, const PendingNames& names,
                                          const FileDescriptor& media, RecordingEntry details);

// Steps 1 to 4: on failure nothing has reached a final name.
Result<FinishedRecording> placePending(const std::string& folder, const PendingNames& names,
                                       const FileDescriptor& media, RecordingEntry details);

// Steps 5 and 6 for a recording placePending has placed.
Status listPlaced(const std::string& folder, const PendingNames& names, const FinishedRecording& placed);

// Step 6 alone: removes the pending files of `names` that are there.
void removePendingFiles(const PendingNames& names);

}  // namespace kavio::store
