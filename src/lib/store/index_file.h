#pragma once
// The recordings index ".mirelo-recordings.json" beside the media files, and
// the JSON form of the store's records. Every store command reads the index
// afresh; nothing is cached between commands.
//
// Any number of threads and processes may use one folder's index at once:
// reads see a whole index (it is only ever replaced by a rename), and every
// read-modify-write runs under an advisory lock on ".mirelo-recordings.lock"
// beside it, so no change is lost to a concurrent one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

inline constexpr const char* kIndexFileName = ".mirelo-recordings.json";
inline constexpr const char* kIndexLockFileName = ".mirelo-recordings.lock";
// Far beyond any real library (an entry takes a few hundred bytes); an index
// this large is not ours and is refused rather than read into memory.
inline constexpr std::uint64_t kIndexSizeLimit = 64ull << 20;

// An absent index (or folder) is an empty list; reading never creates
// anything. A link, a FIFO, a device or an index over the size limit is
// refused with a clear error.
Result<std::vector<RecordingEntry>> readIndex(const std::string& folder);

// Reads the index under its lock, lets `change` edit the entries and writes
// them back only when `change` answers true. A failing `change` writes
// nothing and its error is returned. The folder must exist.
using IndexChange = std::function<Result<bool>(std::vector<RecordingEntry>& entries)>;
Status updateIndex(const std::string& folder, const IndexChange& change);

// The index's on-disk layout: two-space indent, keys in file order, ": "
// between key and value, non-ASCII text unescaped, "[]" for empty arrays and
// no line break after the final "]".
std::string serializeIndex(const std::vector<RecordingEntry>& entries);

// Removes temporary index files left by a writer that died before its
// rename. Takes the index lock, so a live writer's file is never touched.
void removeInterruptedIndexWrites(const std::string& folder);

// Command results. nlohmann::json keeps object keys sorted, so unlike the
// index file these do not keep the file order (JSON readers ignore it).
nlohmann::json toJson(const RecordingEntry& entry);
nlohmann::json toJson(const SavedFile& saved);

}  // namespace kavio::store
