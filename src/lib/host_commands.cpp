/*
 * Wires every host command name to a handler that reads its arguments through CommandArgs, calls
 * the store, capture, upload or recording service from the dependencies, and turns the outcome
 * into JSON. Each handler reads its keys in a fixed order and returns the first failure unchanged,
 * so the page sees the error for the earliest bad key. Commands with no value to return answer
 * null through nullOr. Only list_recordings is deferred: it hands its work to a background runner
 * together with the reply.
 */
#include "lib/host_commands.h"

#include <tuple>

#include "lib/platform_word.h"
#include "lib/store/index_file.h"
#include "lib/store/pending_uploads.h"
#include "lib/store/recordings_store.h"
#include "lib/store/recovery.h"
#include "lib/store/save_folder.h"

namespace kavio {
namespace {

// Reads the metadata keys of a save in the order the command table lists
// them, so the first bad key is the one reported.
Result<store::RecordingMetadata> readMetadata(const CommandArgs& args) {
  store::RecordingMetadata meta;
  // Every listed key is required and must be a string, duration and sizeMb included; chapters,
  // read last, must also be present.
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

// Turns a status into the answer for commands that return nothing: null on success, otherwise the
// same error text.
Result<Json> nullOr(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

// Keys a command may leave out: absent gives the fallback, present must be
// of the right type.
Result<std::string> optionalString(const CommandArgs& args, std::string_view key) {
  // Presence is checked with has, so a key that is present but null still goes through string and
  // fails.
  if (!args.has(key)) return std::string();
  return args.string(key);
}

Result<std::vector<store::ChapterEntry>> optionalChapters(const CommandArgs& args, std::string_view key) {
  if (!args.has(key)) return std::vector<store::ChapterEntry>();
  return args.chapters(key);
}

Result<NativeRecordingRequest> readNativeRequest(const CommandArgs& args) {
  // Required keys are read in this order: folder, sourceId, the two sizes, the two bitrates, the
  // frame rate, then mic and systemAudio. name and chapters may be absent.
  NativeRecordingRequest request;
  for (auto [key, target] : {std::pair{"folder", &request.folder}, std::pair{"sourceId", &request.source_id}}) {
    auto value = args.string(key);
    if (!value) return std::move(value).takeError();
    *target = std::move(*value);
  }
  // Sizes up to 8K and bitrates up to 1 Gbit/s: anything beyond is a mistake.
  for (auto [key, target] : {std::pair{"maxWidth", &request.max_width}, std::pair{"maxHeight", &request.max_height}}) {
    // Both bounds are inclusive: 2 and 8192 pass, while 1 and 8193 are refused with the range in
    // the text.
    auto value = args.integer(key, 2, 8192);
    if (!value) return std::move(value).takeError();
    *target = int(*value);
  }
  for (auto [key, target] : {std::pair{"videoBitsPerSecond", &request.video_bits_per_second},
                             std::pair{"audioBitsPerSecond", &request.audio_bits_per_second}}) {
    auto value = args.integer(key, 1000, 1'000'000'000);
    if (!value) return std::move(value).takeError();
    *target = *value;
  }
  auto fps = args.integer("framesPerSecond", 1, 120);
  if (!fps) return std::move(fps).takeError();
  request.frames_per_second = int(*fps);
  auto name = optionalString(args, "name");
  if (!name) return std::move(name).takeError();
  request.name = std::move(*name);
  auto chapters = optionalChapters(args, "chapters");
  if (!chapters) return std::move(chapters).takeError();
  request.chapters = std::move(*chapters);
  // The owner is the label of the window that asked, not an argument the page can set.
  request.owner = args.caller();
  for (auto [key, target] : {std::pair{"mic", &request.microphone}, std::pair{"systemAudio", &request.system_audio}}) {
    auto value = args.boolean(key);
    if (!value) return std::move(value).takeError();
    *target = *value;
  }
  return request;
}

Result<NativeOverlay> readOverlay(const CommandArgs& args) {
  NativeOverlay overlay;
  auto layer = args.string("layer");
  if (!layer) return std::move(layer).takeError();
  // Only these two layer names are accepted; anything else is refused before the image is read.
  if (*layer != "bubble" && *layer != "camera") return args.argumentError("layer", "expected \"bubble\" or \"camera\"");
  overlay.layer = std::move(*layer);
  auto image = args.string("image");
  if (!image) return std::move(image).takeError();
  overlay.image = std::move(*image);
  // x and y accept -8192 to 8192, so a layer may sit partly left of or above the frame; width and
  // height accept 2 to 8192.
  for (auto [key, target, low] : {std::tuple{"x", &overlay.x, -8192}, std::tuple{"y", &overlay.y, -8192},
                                  std::tuple{"width", &overlay.width, 2}, std::tuple{"height", &overlay.height, 2}}) {
    auto value = args.integer(key, low, 8192);
    if (!value) return std::move(value).takeError();
    *target = int(*value);
  }
  auto opacity = args.number("opacity");
  if (!opacity) return std::move(opacity).takeError();
  // The comparison is written negated, so NaN, which fails both comparisons, is refused too; 0 and
  // 1 are accepted.
  if (!(*opacity >= 0 && *opacity <= 1)) return args.argumentError("opacity", "expected a number from 0 to 1");
  overlay.opacity = *opacity;
  return overlay;
}

// Lists the folder after finishing what a dead process left there. The
// recovery is best effort: a pending file that cannot be recovered now stays
// for the next listing, and never hides the library.
Result<Json> listAfterRecovery(const std::string& folder) {
  // The recovery outcome is discarded, so only a failure to list reaches the page.
  static_cast<void>(store::recoverAbandoned(folder));
  auto entries = store::listRecordings(folder);
  if (!entries) return std::move(entries).takeError();
  Json list = Json::array();
  // Entries keep the order in which listRecordings returned them.
  for (const auto& entry : *entries) list.push_back(store::toJson(entry));
  return list;
}

Json finishedToJson(const store::FinishedRecording& finished) {
  Json answer = store::toJson(finished.entry);
  // The entry's JSON gains two keys that tell the page whether finalizing succeeded and, if not,
  // why; the entry itself is returned either way.
  answer["finalized"] = finished.finalized;
  answer["finalize_error"] = finished.finalize_error;
  return answer;
}

}  // namespace

void registerHostCommands(CommandRegistry& registry, HostCommandDependencies deps) {
  registry.add("ensure_save_folder", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    return nullOr(store::ensureSaveFolder(*folder));
  });

  // Off the UI thread: a large library takes a while to check, and the
  // index lock keeps it apart from the saves the UI thread runs meanwhile.
  registry.addDeferred("list_recordings", [deps](const CommandArgs& args, Reply reply) {
    auto folder = args.string("folder");
    // A bad folder argument is answered at once, before any work is handed on.
    if (!folder) return reply(std::move(folder).takeError());
    // The folder is copied into the task because CommandArgs lives only during this call, and the
    // task runs later off the UI thread.
    deps.services.runInBackground([folder = *folder] { return listAfterRecovery(folder); }, std::move(reply));
  });

  registry.add("save_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto meta = readMetadata(args);
    if (!meta) return std::move(meta).takeError();
    // data is the whole recording as one JSON array of byte values; it is read after the metadata,
    // so a metadata error is reported first.
    auto data = args.bytes("data");
    if (!data) return std::move(data).takeError();
    auto saved = store::saveRecording(*folder, *meta, *data);
    if (!saved) return std::move(saved).takeError();
    return store::toJson(*saved);
  });

  registry.add("delete_recording", [](const CommandArgs& args) -> Result<Json> {
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto id = args.string("id");
    if (!id) return std::move(id).takeError();
    return nullOr(store::deleteRecording(*folder, *id));
  });

  registry.add("reveal_recording", [deps](const CommandArgs& args) -> Result<Json> {
    auto filePath = args.string("filePath");
    if (!filePath) return std::move(filePath).takeError();
    return nullOr(deps.services.revealFile(*filePath));
  });

  registry.add("get_default_save_folder", [](const CommandArgs&) -> Result<Json> {
    auto folder = store::defaultSaveFolder();
    if (!folder) return std::move(folder).takeError();
    // The default folder is returned as a bare JSON string.
    return Json(*folder);
  });

  registry.add("list_capture_sources", [deps](const CommandArgs& args) -> Result<Json> {
    auto kind = args.string("kind");
    if (!kind) return std::move(kind).takeError();
    // The capture service's answer, value or error, is returned as it is.
    return deps.capture.listSources(*kind);
  });

  registry.add("start_native_capture", [deps](const CommandArgs& args) -> Result<Json> {
    auto sourceId = args.string("sourceId");
    if (!sourceId) return std::move(sourceId).takeError();
    return nullOr(deps.capture.start(*sourceId));
  });

  registry.add("stop_native_capture", [deps](const CommandArgs&) -> Result<Json> {
    // Stopping reports no failure here, so the answer is always null.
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
    auto name = optionalString(args, "name");
    if (!name) return std::move(name).takeError();
    auto chapters = optionalChapters(args, "chapters");
    if (!chapters) return std::move(chapters).takeError();
    // name and chapters may be absent here and then give an empty name and no chapters. The
    // caller's window label is handed to the upload as well.
    auto ticket = deps.uploads.begin(*folder, *name, *chapters, args.caller());
    if (!ticket) return std::move(ticket).takeError();
    // The page gets the upload id, the full endpoint (the receiver's base with the id appended)
    // and the upload secret in one answer.
    return Json{{"upload_id", ticket->upload_id},
                {"endpoint", deps.services.uploadEndpointBase() + ticket->upload_id},
                {"secret", deps.services.uploadSecret()}};
  });

  registry.add("update_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto uploadId = args.string("uploadId");
    if (!uploadId) return std::move(uploadId).takeError();
    // Unlike begin, update requires both name and chapters.
    auto name = args.string("name");
    if (!name) return std::move(name).takeError();
    auto chapters = args.chapters("chapters");
    if (!chapters) return std::move(chapters).takeError();
    return nullOr(deps.uploads.updateDetails(*uploadId, *name, *chapters));
  });

  registry.add("finish_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto uploadId = args.string("uploadId");
    if (!uploadId) return std::move(uploadId).takeError();
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto meta = readMetadata(args);
    if (!meta) return std::move(meta).takeError();
    // The same metadata keys as save_recording are read, but there is no data key; the upload id
    // names the upload being finished.
    auto finished = deps.uploads.finish(*uploadId, *folder, *meta);
    if (!finished) return std::move(finished).takeError();
    return finishedToJson(*finished);
  });

  // The host's own recorder: frames and sound go from the capture straight
  // to the pending file; the page drives it and gets its events.
  registry.add("prepare_native_recording", [deps](const CommandArgs& args) -> Result<Json> {
    auto request = readNativeRequest(args);
    if (!request) return std::move(request).takeError();
    // The service's answer, value or error, is returned unchanged.
    return deps.recording.prepare(*request);
  });

  registry.add("begin_native_recording", [deps](const CommandArgs& args) -> Result<Json> {
    auto id = args.string("recordingId");
    if (!id) return std::move(id).takeError();
    // The delay is a whole number of milliseconds from 0 to 10 000 and is passed to begin as a
    // double.
    auto delay = args.integer("startDelayMs", 0, 10'000);
    if (!delay) return std::move(delay).takeError();
    return nullOr(deps.recording.begin(*id, double(*delay)));
  });

  using RecordingControl = Status (RecordingCommands::*)(const std::string&);
  // The four controls share one handler shape and differ only in the member they call through the
  // pointer.
  for (const auto& named : {std::pair{"pause_native_recording", RecordingControl(&RecordingCommands::pause)},
                             std::pair{"resume_native_recording", RecordingControl(&RecordingCommands::resume)},
                             std::pair{"stop_native_recording", RecordingControl(&RecordingCommands::stop)},
                             std::pair{"abort_native_recording", RecordingControl(&RecordingCommands::abort)}}) {
    // A plain copy: clang before 16 cannot capture a structured binding in a lambda.
    const RecordingControl control = named.second;
    registry.add(named.first, [deps, control](const CommandArgs& args) -> Result<Json> {
      auto id = args.string("recordingId");
      if (!id) return std::move(id).takeError();
      // Calls the member picked for this command name on deps.recording.
      return nullOr((deps.recording.*control)(*id));
    });
  }

  registry.add("set_native_recording_overlay", [deps](const CommandArgs& args) -> Result<Json> {
    auto id = args.string("recordingId");
    if (!id) return std::move(id).takeError();
    // The id is read before the overlay keys, so a missing id is reported first.
    auto overlay = readOverlay(args);
    if (!overlay) return std::move(overlay).takeError();
    return nullOr(deps.recording.setOverlay(*id, *overlay));
  });

  registry.add("finish_native_recording", [deps](const CommandArgs& args) -> Result<Json> {
    auto id = args.string("recordingId");
    if (!id) return std::move(id).takeError();
    auto folder = args.string("folder");
    if (!folder) return std::move(folder).takeError();
    auto meta = readMetadata(args);
    if (!meta) return std::move(meta).takeError();
    // Finishing a native recording answers in the same shape as finishing an upload.
    auto finished = deps.recording.finish(*id, *folder, *meta);
    if (!finished) return std::move(finished).takeError();
    return finishedToJson(*finished);
  });

  registry.add("abort_recording_upload", [deps](const CommandArgs& args) -> Result<Json> {
    auto uploadId = args.string("uploadId");
    if (!uploadId) return std::move(uploadId).takeError();
    // Discarding answers null on success, like the other commands that return no value.
    return nullOr(deps.uploads.discard(*uploadId));
  });
}

}  // namespace kavio
