#pragma once
// The bodies of the store commands. Each reads the index afresh and changes
// it under the index lock (see index_file.h), so they may run on any thread
// and beside other processes using the same folder.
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

// The entries whose media file is still there as a regular file, newest
// `date` first; equal dates keep their stored order. Entries whose file is
// gone are dropped from the index too, when the folder can be written; a
// read-only folder is listed all the same. A folder that does not exist
// lists as empty and is not created.
Result<std::vector<RecordingEntry>> listRecordings(const std::string& folder);

// Writes `data` as a new file named after `meta.name`, finalizes it as
// below and records it.
Result<SavedFile> saveRecording(const std::string& folder, const RecordingMetadata& meta,
                                std::span<const std::uint8_t> data);

// Removes every entry with `id` and their media files. A media file outside
// the folder (a hand-edited index), or a name that is not a regular file, is
// left alone; its entry still goes.
Status deleteRecording(const std::string& folder, const std::string& id);

// Gives a recording's file its duration, cues and `chapters` so players can
// seek in it (a browser's MediaRecorder writes none of them). A file that
// cannot be rewritten keeps its bytes; callers still save it, since a
// recording that plays without seeking beats a lost one.
Result<media::FinalizedWebm> finalizeRecordingFile(const std::filesystem::path& file,
                                                   const std::vector<ChapterEntry>& chapters);

std::vector<media::ChapterMark> chapterMarks(const std::vector<ChapterEntry>& chapters);

// Puts a new recording's bytes at `target` (a free name in the folder). A
// failure with EEXIST (someone took the name meanwhile) makes the caller try
// the next free name.
using PlaceMedia = std::function<Status(const UniquePath& target)>;

// The steps every new recording goes through, whatever the bytes' source:
// create the folder, pick a free file name from `meta.name`, let `placeMedia`
// put the bytes there, then record the entry in the index (replacing entries
// with the same id). A failure after the bytes are placed leaves the file.
Result<SavedFile> storeNewRecording(const std::string& folder, const RecordingMetadata& meta,
                                    const PlaceMedia& placeMedia);

// Records `entry` in the index, replacing entries with the same id.
Status addIndexEntry(const std::string& folder, RecordingEntry entry);

}  // namespace kavio::store
