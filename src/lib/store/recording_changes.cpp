#include "lib/store/recording_changes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/store/file_names.h"
#include "lib/store/index_file.h"
#include "lib/store/index_parser.h"
#include "lib/store/posix_file.h"
#include "lib/store/recordings_store.h"
#include "lib/store/trash.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

// One recording in the Trash: its entry as it was, and where its file went.
struct TrashedRecording {
  RecordingEntry entry;
  TrashedFile trashed;
};

fs::path ledgerPath(const std::string& folder) { return fs::path(folder) / kTrashLedgerFileName; }

Result<std::vector<TrashedRecording>> readLedger(const std::string& folder) {
  if (!fs::exists(fs::symlink_status(ledgerPath(folder)))) return std::vector<TrashedRecording>{};
  // The ledger holds one small item per trashed recording, far fewer than the index.
  auto text = readRegularFile(ledgerPath(folder), kIndexSizeLimit, "the Trash list");
  if (!text) return std::move(text).takeError();
  const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  if (!parsed.is_array()) return fail("the Trash list " + ledgerPath(folder).string() + " is unreadable");
  std::vector<TrashedRecording> recordings;
  for (const nlohmann::json& item : parsed) {
    if (!item.is_object() || !item.contains("entry") || !item["file"].is_string() || !item["info"].is_string()) continue;
    auto entries = parseIndex(nlohmann::json::array({item["entry"]}).dump());
    if (!entries || entries->size() != 1) continue;
    recordings.push_back({std::move(entries->front()),
                          {item["file"].get<std::string>(), item["info"].get<std::string>()}});
  }
  return recordings;
}

// Recordings the user has emptied from the Trash or restored elsewhere are
// forgotten here, so the list stays as small as the Trash.
Status writeLedger(const std::string& folder, std::vector<TrashedRecording> recordings) {
  std::erase_if(recordings, [](const TrashedRecording& recording) {
    return !fs::exists(fs::symlink_status(recording.trashed.file));
  });
  nlohmann::json items = nlohmann::json::array();
  for (const TrashedRecording& recording : recordings) {
    items.push_back({{"entry", toJson(recording.entry)},
                     {"file", recording.trashed.file.string()},
                     {"info", recording.trashed.info.string()}});
  }
  return replaceFileContents(ledgerPath(folder), items.dump(2));
}

auto entryWithId(const std::string& id) {
  return [&id](const RecordingEntry& entry) { return entry.id == id; };
}

auto trashedWithId(const std::string& id) {
  return [&id](const TrashedRecording& recording) { return recording.entry.id == id; };
}

Status requireInsideFolder(const std::string& folder, const std::string& filePath) {
  auto inside = isInsideSaveFolder(folder, filePath);
  if (!inside) return fail(inside.error());
  if (!*inside) return fail("the recording's file lies outside the save folder: " + filePath);
  return done();
}

}  // namespace

// Each change runs inside the index's locked read-modify-write, so a
// recording saved or deleted meanwhile is never lost, and the Trash ledger
// (changed only here) is kept in step with the index under the same lock.
Status trashRecording(const std::string& folder, const std::string& id) {
  // An id that is not listed changes nothing, not even a lock file.
  auto listed = readIndex(folder);
  if (!listed) return std::move(listed).takeError();
  if (std::none_of(listed->begin(), listed->end(), entryWithId(id))) return done();

  return updateIndex(folder, [&](std::vector<RecordingEntry>& entries) -> Result<bool> {
    auto found = std::find_if(entries.begin(), entries.end(), entryWithId(id));
    if (found == entries.end()) return false;
    const RecordingEntry entry = *found;
    entries.erase(found);
    if (!fs::exists(fs::symlink_status(entry.file_path))) return true;

    Status inside = requireInsideFolder(folder, entry.file_path);
    if (!inside) return std::move(inside).takeError();
    auto trashed = moveToTrash(entry.file_path);
    if (!trashed) return fail(std::string(kTrashUnavailable) + ": " + trashed.error());

    auto ledger = readLedger(folder);
    std::vector<TrashedRecording> recordings = ledger ? std::move(*ledger) : std::vector<TrashedRecording>{};
    recordings.push_back({entry, *trashed});
    // Without the ledger the file still sits in the Trash, where the file
    // manager can restore it; only the library's undo is lost.
    static_cast<void>(writeLedger(folder, std::move(recordings)));
    return true;
  });
}

Status restoreRecording(const std::string& folder, const std::string& id) {
  std::vector<TrashedRecording> remaining;
  Status restored = updateIndex(folder, [&](std::vector<RecordingEntry>& entries) -> Result<bool> {
    auto ledger = readLedger(folder);
    if (!ledger) return std::move(ledger).takeError();
    auto found = std::find_if(ledger->begin(), ledger->end(), trashedWithId(id));
    if (found == ledger->end()) return fail("that recording is not in the Trash any more");
    const TrashedRecording recording = *found;
    ledger->erase(found);
    remaining = std::move(*ledger);

    Status back = restoreFromTrash(recording.trashed, recording.entry.file_path);
    if (!back) return std::move(back).takeError();
    std::erase_if(entries, entryWithId(id));
    entries.push_back(recording.entry);
    return true;
  });
  if (!restored) return restored;
  return writeLedger(folder, std::move(remaining));
}

Result<RecordingEntry> renameRecording(const std::string& folder, const std::string& id, const std::string& name) {
  RecordingEntry renamed;
  std::string oldPath;
  bool fileMoved = false;
  Status written = updateIndex(folder, [&](std::vector<RecordingEntry>& entries) -> Result<bool> {
    auto found = std::find_if(entries.begin(), entries.end(), entryWithId(id));
    if (found == entries.end()) return fail("no recording with that id in " + folder);

    const std::string stem = sanitizeFileStem(name);
    oldPath = found->file_path;
    if (stem != sanitizeFileStem(found->name) && fs::exists(fs::symlink_status(oldPath))) {
      Status inside = requireInsideFolder(folder, oldPath);
      if (!inside) return std::move(inside).takeError();
      const UniquePath target = uniqueRecordingPath(folder, stem);
      Status moved = renameWithoutReplacing(oldPath, target.path);
      if (!moved) return std::move(moved).takeError();
      fileMoved = true;
      found->file_name = target.file_name;
      found->file_path = target.path.string();
    }
    found->name = name;
    renamed = *found;
    return true;
  });
  if (!written) {
    // The index still names the old file: put it back, or the next listing
    // would drop the recording.
    if (fileMoved) static_cast<void>(renameWithoutReplacing(renamed.file_path, oldPath));
    return std::move(written).takeError();
  }
  return renamed;
}

}  // namespace kavio::store
