#pragma once
// Changes to a saved recording after the fact: moving it to the desktop's
// Trash and back, and renaming it. Each command reads the index afresh; the
// recordings in the Trash are remembered in ".mirelo-trash.json" beside the
// index, so an undo brings back the very entry (name, date, chapters).
#include <string>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

inline constexpr const char* kTrashLedgerFileName = ".mirelo-trash.json";
// The start of the error a move to the Trash gives when no Trash can take the
// file: the page then offers to delete it for good instead.
inline constexpr const char* kTrashUnavailable = "trashUnavailable";

// Moves the recording's file to the Trash and takes its entry off the index.
// An unknown id changes nothing; an entry whose file is already gone just
// leaves the index.
Status trashRecording(const std::string& folder, const std::string& id);

// Puts a recording moved to the Trash back: its file where it was and its
// entry, exactly as it was, in the index.
Status restoreRecording(const std::string& folder, const std::string& id);

// Gives the recording `name` and its file a name derived from it by the same
// rules as a new recording's, never replacing another file. The entry as
// stored afterwards.
Result<RecordingEntry> renameRecording(const std::string& folder, const std::string& id, const std::string& name);

}  // namespace kavio::store
