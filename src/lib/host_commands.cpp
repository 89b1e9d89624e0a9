#include "lib/host_commands.h"

#include "lib/platform_word.h"
#include "lib/store/index_file.h"
#include "lib/store/pending_uploads.h"
#include "lib/store/file_names.h"
#include "lib/store/recording_changes.h"
#include "lib/store/recordings_store.h"
#include "lib/store/save_folder.h"

namespace kavio {
namespace {

// Reads the metadata keys of a save in the order the command table lists
// them, so the first bad key is the one reported.
Result<store::RecordingMetadata> readMetadata(const CommandArgs& args) {
  store::RecordingMetadata meta;
  for (auto [key, target] : {std::pair{"id", &meta.id}, std::pair{"name", &meta.name},
                             std::pair{"duration", &meta.duration}, std::pair{"sizeMb", &meta.size_mb},
                             std::pair{"date", &meta.date}}) {
    auto value = args.string(key);
    if (!value) return std::move(value).takeError();
    *target = std::move(*value);
  }
  auto chapters = args.chapters("chapters");
  if (!chapters) return std::move(chapters).takeError();
  meta.chapters = std::move(*chapters);
  return meta;
}

Result<Json> nullOr(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

}  // namespace

void registerHostCommands(CommandRegistry& registry, HostCommandDependencies deps) {
  registry.add("ensure_save_folder", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    return nullOr(store::ensureSaveFolder(*folder));
  });

  registry.add("list_recordings", [deps](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    // Recordings cut short by a crash or a kill are finished first. Best
    // effort: a pending file that cannot be recovered now stays for the next
    // listing, and never hides the library.
    static_cast<void>(deps.uploads.recoverAbandoned(*folder));
    auto entries = store::listRecordings(*folder);
    if (!entries) return std::move(entries).takeError();
    Json list = Json::array();
    for (const auto& entry : *entries) list.push_back(store::toJson(entry));
    return list;
  });

  registry.add("save_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto meta = readMetadata(args);
    if (!meta) return std::move(meta).takeError();
    auto data = args.bytes("data");
    if (!data) return std::move(data).takeError();
    auto saved = store::saveRecording(*folder, *meta, *data);
    if (!saved) return std::move(saved).takeError();
    return store::toJson(*saved);
  });

  // Deleting moves to the desktop's Trash, which the library can undo and the
  // file manager restore; deleting for good is for when no Trash can take it.
  registry.add("delete_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto id = args.string("id");
    if (!id) return std::move(id).takeError();
    return nullOr(store::trashRecording(*folder, *id));
  });

  registry.add("delete_recording_for_good", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto id = args.string("id");
    if (!id) return std::move(id).takeError();
    return nullOr(store::deleteRecording(*folder, *id));
  });

  registry.add("restore_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto id = args.string("id");
    if (!id) return std::move(id).takeError();
    return nullOr(store::restoreRecording(*folder, *id));
  });

  registry.add("rename_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto id = args.string("id");
    if (!id) return std::move(id).takeError();
    auto name = args.string("name");
    if (!name) return std::move(name).takeError();
    if (store::sanitizeFileStem(*name).empty()) return args.argumentError("name", "expected a name with a letter or digit");
    auto renamed = store::renameRecording(*folder, *id, *name);
    if (!renamed) return std::move(renamed).takeError();
    return store::toJson(*renamed);
  });

  registry.add("reveal_recording", [deps](const CommandArgs& args) -> Result<Json> {
    auto filePath = args.string("filePath");
    if (!filePath) return std::move(filePath).takeError();
    return nullOr(deps.services.revealFile(*filePath));
  });

  registry.add("get_default_save_folder", [](const CommandArgs&) -> Result<Json> {
    auto folder = store::defaultSaveFolder();
    if (!folder) return std::move(folder).takeError();
    return Json(*folder);
  });

  registry.add("list_capture_sources", [deps](const CommandArgs& args) -> Result<Json> {
    auto kind = args.string("kind");
    if (!kind) return std::move(kind).takeError();
    return deps.capture.listSources(*kind);
  });

  registry.add("start_native_capture", [deps](const CommandArgs& args) -> Result<Json> {
    auto sourceId = args.string("sourceId");
    if (!sourceId) return std::move(sourceId).takeError();
    return nullOr(deps.capture.start(*sourceId));
  });

  registry.add("stop_native_capture", [deps](const CommandArgs&) -> Result<Json> {
    deps.capture.stop();
    return Json(nullptr);
  });

  registry.add("get_platform", [](const CommandArgs&) -> Result<Json> { return Json(std::string(kPlatformWord)); });

  registry.add("quit_app", [deps](const CommandArgs&) -> Result<Json> {
    deps.services.requestQuit();
    return Json(nullptr);
  });

  // Binary path: the page streams the bytes to the loopback receiver in
  // pieces instead of one JSON array with a number per byte.
  registry.add("begin_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto ticket = deps.uploads.begin(*folder);
    if (!ticket) return std::move(ticket).takeError();
    return Json{{"upload_id", ticket->upload_id},
                {"endpoint", deps.services.uploadEndpointBase() + ticket->upload_id},
                {"secret", deps.services.uploadSecret()}};
  });

  registry.add("finish_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto uploadId = args.string("uploadId");
    if (!uploadId) return std::move(uploadId).takeError();
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto meta = readMetadata(args);
    if (!meta) return std::move(meta).takeError();
    auto saved = deps.uploads.finish(*uploadId, *folder, *meta);
    if (!saved) return std::move(saved).takeError();
    return store::toJson(*saved);
  });

  registry.add("abort_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto uploadId = args.string("uploadId");
    if (!uploadId) return std::move(uploadId).takeError();
    return nullOr(deps.uploads.abort(*uploadId));
  });
}

}  // namespace kavio
