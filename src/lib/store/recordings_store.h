#pragma once
// The bodies of the store commands. Each reads the index afresh, changes it
// and writes it back; UI thread only (commands run one at a time, which is
// what makes the read-modify-write safe without a lock).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "lib/core/result.h"
#include "lib/media/webm_finalize.h"
#include "lib/store/file_names.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

// Keeps the entries whose media file is still there (and persists that),
// newest `date` first; equal dates keep their stored order.
Result<std::vector<RecordingEntry>> listRecordings(const std::string& folder);

// Writes `data` as a new file named after `meta.name`, finalizes it as
// below and records it.
Result<SavedFile> saveRecording(const std::string& folder, const RecordingMetadata& meta,
                                std::span<const std::uint8_t> data);

// Whether an existing `filePath` lies inside `folder`. The index is plain
// text a user can edit, and a hand-made entry must not make the library
// delete, move or rename files elsewhere.
Result<bool> isInsideSaveFolder(const std::string& folder, const std::string& filePath);

// Removes the entry with `id` and its media file. A media file outside the
// folder (a hand-edited index) is left alone; its entry still goes.
Status deleteRecording(const std::string& folder, const std::string& id);

// Gives a recording's file its duration, cues and `chapters` so players can
// seek in it (a browser's MediaRecorder writes none of them). A file that
// cannot be rewritten keeps its bytes; callers still save it, since a
// recording that plays without seeking beats a lost one.
Result<media::FinalizedWebm> finalizeRecordingFile(const std::filesystem::path& file,
                                                   const std::vector<ChapterEntry>& chapters);

// Puts a new recording's bytes at `target` (a free name in the folder).
using PlaceMedia = std::function<Status(const UniquePath& target)>;

// The steps every new recording goes through, whatever the bytes' source:
// create the folder, pick a free file name from `meta.name`, let `placeMedia`
// put the bytes there, then record the entry in the index (replacing an entry
// with the same id). A failure after the bytes are placed leaves the file.
Result<SavedFile> storeNewRecording(const std::string& folder, const RecordingMetadata& meta,
                                    const PlaceMedia& placeMedia);

}  // namespace kavio::store
