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
  auto text = readWholeFile(ledgerPath(folder));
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

Status trashRecording(const std::string& folder, const std::string& id) {
  auto entries = readIndex(folder);
  if (!entries) return fail(entries.error());
  auto found = std::find_if(entries->begin(), entries->end(), entryWithId(id));
  if (found == entries->end()) return done();
  const RecordingEntry entry = *found;
  entries->erase(found);
  if (!fs::exists(fs::symlink_status(entry.file_path))) return writeIndex(folder, *entries);

  Status inside = requireInsideFolder(folder, entry.file_path);
  if (!inside) return inside;
  auto trashed = moveToTrash(entry.file_path);
  if (!trashed) return fail(std::string(kTrashUnavailable) + ": " + trashed.error());

  auto ledger = readLedger(folder);
  std::vector<TrashedRecording> recordings = ledger ? std::move(*ledger) : std::vector<TrashedRecording>{};
  recordings.push_back({entry, *trashed});
  // Without the ledger the file still sits in the Trash, where the file
  // manager can restore it; only the library's undo is lost.
  static_cast<void>(writeLedger(folder, std::move(recordings)));
  return writeIndex(folder, *entries);
}

Status restoreRecording(const std::string& folder, const std::string& id) {
  auto ledger = readLedger(folder);
  if (!ledger) return fail(ledger.error());
  auto found = std::find_if(ledger->begin(), ledger->end(), trashedWithId(id));
  if (found == ledger->end()) return fail("that recording is not in the Trash any more");
  const TrashedRecording recording = *found;
  ledger->erase(found);

  auto entries = readIndex(folder);
  if (!entries) return fail(entries.error());
  Status restored = restoreFromTrash(recording.trashed, recording.entry.file_path);
  if (!restored) return restored;
  std::erase_if(*entries, entryWithId(id));
  entries->push_back(recording.entry);
  Status written = writeIndex(folder, *entries);
  if (!written) return written;
  return writeLedger(folder, std::move(*ledger));
}

Result<RecordingEntry> renameRecording(const std::string& folder, const std::string& id, const std::string& name) {
  auto entries = readIndex(folder);
  if (!entries) return std::move(entries).takeError();
  auto found = std::find_if(entries->begin(), entries->end(), entryWithId(id));
  if (found == entries->end()) return fail("no recording with that id in " + folder);

  const std::string stem = sanitizeFileStem(name);
  const std::string oldPath = found->file_path;
  const bool fileNameChanges = stem != sanitizeFileStem(found->name) && fs::exists(fs::symlink_status(oldPath));
  if (fileNameChanges) {
    Status inside = requireInsideFolder(folder, oldPath);
    if (!inside) return std::move(inside).takeError();
    const UniquePath target = uniqueRecordingPath(folder, stem);
    Status moved = renameWithoutReplacing(oldPath, target.path);
    if (!moved) return std::move(moved).takeError();
    found->file_name = target.file_name;
    found->file_path = target.path.string();
  }
  found->name = name;
  const RecordingEntry renamed = *found;
  Status written = writeIndex(folder, *entries);
  if (!written) {
    // The index still names the old file: put it back, or the next listing
    // would drop the recording.
    if (fileNameChanges) static_cast<void>(renameWithoutReplacing(renamed.file_path, oldPath));
    return std::move(written).takeError();
  }
  return renamed;
}

}  // namespace kavio::store
