#pragma once
// Makes a browser-recorded WebM seekable without re-encoding: rewrites the
// file with known element sizes, its duration, cues pointing at every video
// keyframe and the recording's chapter marks, copying tracks, codec data,
// frames and timestamps byte for byte.
//
// Blocking file I/O; memory stays small and constant whatever the file's
// size (cluster bodies are copied file to file by the kernel).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"

namespace kavio::media {

struct ChapterMark {
  std::uint64_t start_ms = 0;  // elapsed recording time
  std::string title;
  std::string id;  // kept as the chapter's string id; may be empty
};

struct FinalizedWebm {
  std::uint64_t duration_ms = 0;
  bool cut_short = false;  // the input ended inside a block, which was left out
};

// The temporary file the rewrite of `file` goes to, hidden, in the same folder.
std::filesystem::path finalizingPathFor(const std::filesystem::path& file);

// Writes the rewrite of the first `length` bytes of `input` to `output`, a
// new file (never one that exists) with mode 0600, flushed to disk. Then
// reads the output back: unless the scanner accepts it whole with every
// block of the input, it is removed and the call fails. Also fails, before
// writing, when the output's folder has too little free space for a second
// copy. `input` is only read.
Result<FinalizedWebm> rewriteWebm(const store::FileDescriptor& input, std::uint64_t length,
                                  const std::filesystem::path& output, std::span<const ChapterMark> chapters);

// Rewrites `file` in place: the new bytes go to finalizingPathFor(file),
// reach the disk, then replace `file` in one rename. On any error (a file
// that is not WebM, damaged in the middle, a full disk or a failed write)
// `file` keeps its bytes and the error says why; a recording is never lost
// to this step.
Result<FinalizedWebm> finalizeWebm(const std::filesystem::path& file, std::span<const ChapterMark> chapters);

}  // namespace kavio::media
