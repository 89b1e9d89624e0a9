#pragma once
// The details of a recording in progress, kept in a small file beside its
// bytes from the first moment, so that whatever ends the recording (a crash,
// a kill, a dead page) it comes back with its name and chapters. The file
// holds one entry in the index's own form (see index_file.h): `file_name`
// and `file_path` name the recording's final file once finishing has chosen
// it, and are empty before. Replaced whole on every change, never torn.
#include <filesystem>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

// Limit for reading: a few chapters take a few kilobytes.
inline constexpr std::uint64_t kSidecarSizeLimit = 4ull << 20;

Status writeSidecar(const std::filesystem::path& sidecar, const RecordingEntry& details);

// Fails for a missing, unreadable or malformed file.
Result<RecordingEntry> readSidecar(const std::filesystem::path& sidecar);

}  // namespace kavio::store
