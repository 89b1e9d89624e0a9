#include "lib/store/pending_completion.h"

#include <cerrno>

#include <unistd.h>

#include "lib/media/webm_finalize.h"
#include "lib/store/file_names.h"
#include "lib/store/pending_sidecar.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovered_recording.h"

namespace kavio::store {
namespace {

void chooseTarget(const std::string& folder, RecordingEntry& details) {
  const UniquePath target = uniqueRecordingPath(folder, sanitizeFileStem(details.name));
  details.file_name = target.file_name;
  details.file_path = target.path.string();
}

// Renames `from` to the final name in `details`, choosing another free name
// (and telling the sidecar) while someone else takes the chosen one first.
Status moveToFinalName(const std::string& folder, const PendingNames& names, const std::filesystem::path& from,
                       RecordingEntry& details) {
  for (;;) {
    Status moved = renameWithoutReplacing(from, details.file_path);
    if (moved || moved.systemError() != EEXIST) return moved;
    chooseTarget(folder, details);
    static_cast<void>(writeSidecar(names.sidecar, details));
  }
}

}  // namespace

void removePendingFiles(const PendingNames& names) {
  for (const auto* path : {&names.finalizing, &names.reserve, &names.media, &names.sidecar}) ::unlink(path->c_str());
}

Result<FinishedRecording> placePending(const std::string& folder, const PendingNames& names,
                                       const FileDescriptor& media, RecordingEntry details) {
  ::unlink(names.reserve.c_str());
  auto length = fileSize(media);
  if (!length) return std::move(length).takeError();

  chooseTarget(folder, details);
  // Best effort: without it, a crash before the index names the file loses
  // only the name and chapters the sidecar held before.
  static_cast<void>(writeSidecar(names.sidecar, details));

  // Left by an interrupted finish of this same recording, whose lock we hold.
  ::unlink(names.finalizing.c_str());
  FinishedRecording placed;
  auto rewritten = media::rewriteWebm(media, *length, names.finalizing, chapterMarks(details.chapters));
  placed.finalized = rewritten.ok();
  if (!rewritten) placed.finalize_error = rewritten.error();

  Status moved = moveToFinalName(folder, names, placed.finalized ? names.finalizing : names.media, details);
  if (!moved) {
    ::unlink(names.finalizing.c_str());
    return std::move(moved).takeError();
  }
  static_cast<void>(syncFolder(folder));

  if (details.duration.empty()) details.duration = durationText(rewritten ? rewritten->duration_ms : 0);
  if (details.size_mb.empty()) {
    std::error_code error;
    details.size_mb = sizeMebibytesText(std::filesystem::file_size(details.file_path, error));
  }
  placed.entry = std::move(details);
  return placed;
}

Status listPlaced(const std::string& folder, const PendingNames& names, const FinishedRecording& placed) {
  if (Status indexed = addIndexEntry(folder, placed.entry); !indexed) {
    // The sidecar must name the file now, durations and all, for recovery.
    static_cast<void>(writeSidecar(names.sidecar, placed.entry));
    return indexed;
  }
  removePendingFiles(names);
  static_cast<void>(syncFolder(folder));
  return done();
}

Result<FinishedRecording> completePending(const std::string& folder, const PendingNames& names,
                                          const FileDescriptor& media, RecordingEntry details) {
  auto placed = placePending(folder, names, media, std::move(details));
  if (!placed) return placed;
  if (Status listed = listPlaced(folder, names, *placed); !listed) return std::move(listed).takeError();
  return placed;
}

}  // namespace kavio::store
