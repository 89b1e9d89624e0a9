#pragma once
// Ends the recordings that a dead process (a crash, a kill, a quit during a
// recording, a power cut) left unfinished in a save folder, from whatever
// point it died at: see pending_completion.h for the steps this picks up.
// Safe beside other threads and processes using the folder: a recording
// whose pending file is locked is still being written and is left alone.
#include <string>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

// Lists every recording found unfinished in `folder`, with the name,
// chapters and id its sidecar kept ("Recovered recording <local date and
// time>" and a new id without one), the pending file's modification time as
// its date unless the sidecar has one, and the duration read from the file.
// Also removes what an interrupted finish or index write left behind. An
// empty pending file, or one under 1 KiB that is not readable WebM, is
// deleted. Recordings are tried one by one; the first failure is returned
// after all were tried, and what failed stays for the next call. A folder
// that does not exist holds nothing to recover.
Result<std::vector<SavedFile>> recoverAbandoned(const std::string& folder);

}  // namespace kavio::store
