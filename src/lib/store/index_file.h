#pragma once
// The recordings index ".mirelo-recordings.json" beside the media files, and
// the JSON form of the store's records. Every store command reads the index
// afresh; nothing is cached between commands.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

inline constexpr const char* kIndexFileName = ".mirelo-recordings.json";

// An absent index is an empty list; reading never creates the file.
Result<std::vector<RecordingEntry>> readIndex(const std::string& folder);

// Creates the folder if needed and replaces the index whole.
Status writeIndex(const std::string& folder, const std::vector<RecordingEntry>& entries);

// The index's on-disk layout: two-space indent, keys in file order, ": "
// between key and value, non-ASCII text unescaped, "[]" for empty arrays and
// no line break after the final "]".
std::string serializeIndex(const std::vector<RecordingEntry>& entries);

// Command results. nlohmann::json keeps object keys sorted, so unlike the
// index file these do not keep the file order (JSON readers ignore it).
nlohmann::json toJson(const RecordingEntry& entry);
nlohmann::json toJson(const SavedFile& saved);

}  // namespace kavio::store
