/*
 * Runs at most one export at a time, held as a Job in the shared Core and driven from the UI
 * thread through begin, stageMedia, start and cancel, in that order. start checks the request,
 * opens the source through the asset scope, prepares the output in the save folder, then launches
 * a worker that renders, names, finalizes and measures the file. The worker reaches the UI thread
 * only through runOnUiThread with a weak pointer to Core, so tasks that arrive after the service
 * is gone do nothing. complete joins the worker and either stores the file as a new recording or
 * reports a failure or cancellation.
 */
#include "export/export_service.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <thread>

#include "export/export_output.h"
#include "export/media_staging.h"
#include "lib/store/index_file.h"
#include "lib/store/recordings_store.h"
#include "lib/store/save_folder.h"

namespace kavio::exporter {
namespace {

// The dialog's bar moves in half-percent steps; finer reports only cost events.
constexpr double kProgressStep = 0.005;

std::string newExportId() {
  std::random_device random;
  char text[33];
  // Four 32-bit draws, each written as 8 hex digits, give a 32-character id; the buffer holds
  // those plus the terminator.
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
  return text;
}

// ISO 8601 in UTC with milliseconds, as the page's Date.toISOString writes it.
std::string isoNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The millisecond remainder comes from the same time point as the seconds, so the two parts
  // agree.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm_year counts years since 1900 and tm_mon starts at 0, hence the additions.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  // Divides by 1048576 (2^20) and keeps one decimal, so 5242880 bytes becomes "5.0".
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

// What a worker hands back: the finished, finalized file, or why there is none.
struct Rendered {
  // The named output path, set only once the render succeeded.
  std::filesystem::path file;
  std::uint64_t bytes = 0;
  double output_seconds = 0;
  // The request's chapters mapped through the edit, used both for the file and for the index
  // entry.
  std::vector<store::ChapterEntry> chapters;
  std::string date;
};

}  // namespace

struct ExportService::Job {
  Job(std::string job_id, MediaStaging job_staging) : id(std::move(job_id)), staging(std::move(job_staging)) {}

  std::string id;
  MediaStaging staging;
  std::optional<ExportRequest> request;
  // Kept open for the worker, which reads the recording through this descriptor's /proc path.
  store::FileDescriptor source;  // the recording, open while it is read
  std::optional<ExportOutput> output;
  // Set on the UI thread and polled by the worker through RenderControl.
  std::atomic<bool> cancelled{false};
  // Joinable from start until complete or the destructor joins it; begin and cancel treat that as
  // running.
  std::thread worker;
};

// Held in a shared_ptr so tasks posted by the worker can hold a weak_ptr and skip themselves once
// the service is destroyed.
struct ExportService::Core {
  Core(ExportHost& export_host, ExportServiceSettings export_settings)
      : host(export_host), settings(std::move(export_settings)) {}

  // UI thread: saves the render into the library (or reports why not) and
  // ends the job.
  void complete(Job* finished, Result<Rendered> outcome);
  void emitResult(const std::string& id, const char* outcome, const Json& detail);

  ExportHost& host;
  ExportServiceSettings settings;
  std::unique_ptr<Job> job;  // UI thread only
};

void ExportService::Core::emitResult(const std::string& id, const char* outcome, const Json& detail) {
  // exportId and outcome are written after the copy, so they override any same-named keys in
  // detail.
  Json payload = detail;
  payload["exportId"] = id;
  payload["outcome"] = outcome;
  host.sendEvent(kExportResultEvent, payload);
}

void ExportService::Core::complete(Job* finished, Result<Rendered> outcome) {
  // A completion for a job that is no longer the current one is ignored.
  if (!job || job.get() != finished) return;
  // The worker posts this task as its last step, so the join returns promptly.
  if (job->worker.joinable()) job->worker.join();
  // Moving the job out frees the slot for the next begin; the Job, with its staging, output and
  // descriptor, is destroyed when this returns.
  const std::unique_ptr<Job> ending = std::move(job);
  // The cancel flag wins even over a successful render, and a worker error equal to kCancelledText
  // also counts as a cancellation.
  if (ending->cancelled || (!outcome && outcome.error() == kCancelledText)) {
    emitResult(ending->id, "cancelled", Json::object());
    return;
  }
  if (!outcome) {
    emitResult(ending->id, "failed", {{"error", outcome.error()}});
    return;
  }
  const ExportRequest& request = *ending->request;
  ExportOutput& output = *ending->output;
  const store::RecordingMetadata meta{request.id,    request.name,         formatClock(outcome->output_seconds),
                                      megabytes(outcome->bytes), outcome->date, outcome->chapters};
  // The store picks the target path; the callback moves the file there without replacing anything
  // and tells the output where it now is.
  auto saved = store::storeNewRecording(request.folder, meta, [&](const store::UniquePath& target) {
    Status moved = store::renameWithoutReplacing(outcome->file, target.path);
    if (moved) output.movedTo(target.path);
    return moved;
  });
  if (!saved) {
    emitResult(ending->id, "failed", {{"error", saved.error()}});
    return;
  }
  // Reached only after the store succeeded.
  output.keep();
  const store::RecordingEntry entry{meta.id,       meta.name,    saved->file_name, saved->file_path,
                                    meta.duration, meta.size_mb, meta.date,        meta.chapters};
  emitResult(ending->id, "saved", {{"recording", store::toJson(entry)}});
}

ExportService::ExportService(ExportHost& host, ExportServiceSettings settings)
    : core_(std::make_shared<Core>(host, std::move(settings))) {}

ExportService::~ExportService() {
  // Without a job there is no thread to stop.
  if (!core_->job) return;
  // The worker is told to stop and joined here; a result it already posted finds the weak pointer
  // expired once core_ is released.
  core_->job->cancelled = true;
  if (core_->job->worker.joinable()) core_->job->worker.join();
}

Result<ExportService::Job*> ExportService::find(const std::string& export_id) const {
  // Only the current job's id matches, and an id whose job has completed no longer does.
  if (!core_->job || core_->job->id != export_id) return fail("There is no export " + export_id + ".");
  return core_->job.get();
}

Result<std::string> ExportService::begin() {
  // Only a joinable worker blocks a new export; a job begun but never started is replaced,
  // together with its staging.
  if (core_->job && core_->job->worker.joinable()) return fail("An export is already running.");
  auto staging = MediaStaging::create(core_->settings.staging_root);
  if (!staging) return std::move(staging).takeError();
  core_->job = std::make_unique<Job>(newExportId(), std::move(*staging));
  return core_->job->id;
}

Status ExportService::stageMedia(const std::string& export_id, const std::string& asset_id, bool video,
                                 std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  auto job = find(export_id);
  if (!job) return std::move(job).takeError();
  // Media may be staged only before start has taken a request.
  if ((*job)->request) return fail("The export has already started.");
  return (*job)->staging.append(asset_id, video, offset, bytes);
}

Status ExportService::start(const std::string& export_id, const Json& json) {
  auto found = find(export_id);
  if (!found) return std::move(found).takeError();
  Job& job = **found;
  if (job.request) return fail("The export has already started.");
  auto request = parseExportRequest(json);
  if (!request) return std::move(request).takeError();
  // The page names the recording; the host reads it only where the app's
  // pages may load recordings from, and reads the very file it checked:
  // through its open descriptor, so a name swapped for a link meanwhile
  // leads nowhere else.
  auto source = openInAssetScope(request->source, core_->settings.scope);
  if (!source) {
    return fail("The recording " + request->source + " is not in a recordings folder: " + source.error());
  }
  // The renderer opens the recording through this Linux procfs path to the open descriptor rather
  // than by its name again.
  request->source = "/proc/self/fd/" + std::to_string(source->get());
  if (Status ready = store::ensureSaveFolder(request->folder); !ready) return ready;
  auto output = ExportOutput::create(request->folder);
  if (!output) return std::move(output).takeError();
  // The job's state is set only after every check has passed, so a failed start leaves the job
  // able to take another start.
  job.request = std::move(*request);
  job.source = std::move(*source);
  job.output.emplace(std::move(*output));

  std::weak_ptr<Core> weak = core_;
  ExportHost& host = core_->host;
  // Copied by value, so the worker does not read Core's settings.
  const VideoEncoding encoding = core_->settings.encoding;
  job.worker = std::thread([&job, weak, &host, encoding] {
    // The last progress sent; touched only by the worker.
    double reported = 0;
    RenderControl control{
        [&](double progress) {
          // A report is skipped unless it has moved at least 0.005 past the last one sent, except
          // that first reaching 1 is always sent: after 0.300, 0.303 is dropped and 0.305 is sent.
          if (progress - reported < kProgressStep && !(progress >= 1 && reported < 1)) return;
          reported = progress;
          // The id is copied into the task because the event is sent later on the UI thread.
          host.runOnUiThread([weak, id = job.id, progress] {
            if (auto core = weak.lock()) core->host.sendEvent(kExportProgressEvent, {{"exportId", id}, {"progress", progress}});
          });
        },
        [&] { return job.cancelled.load(); }};
    auto finish = [&]() -> Result<Rendered> {
      auto rendered = renderExport(*job.request, job.staging.media(), job.output->fd(), control, encoding);
      if (!rendered) return std::move(rendered).takeError();
      Rendered result;
      result.output_seconds = rendered->output_seconds;
      result.date = isoNow();
      // The chapters follow the edit timeline built from the kept segments and the speed.
      result.chapters = chaptersThroughEdit(job.request->chapters, EditTimeline(job.request->segments, job.request->speed));
      auto named = job.output->name();
      if (!named) return std::move(named).takeError();
      result.file = *named;
      auto finalized = store::finalizeRecordingFile(result.file, result.chapters);
      if (!finalized) return fail("Could not finish the exported file: " + finalized.error());
      struct stat info {};
      // The size is read after finalizing, so it is that of the finished file.
      if (::stat(result.file.c_str(), &info) != 0) return fail("Could not finish the exported file.");
      result.bytes = static_cast<std::uint64_t>(info.st_size);
      return result;
    };
    // Held by a shared_ptr so the posted task can carry it without copying the result, which
    // complete then moves out.
    auto outcome = std::make_shared<Result<Rendered>>(finish());
    // The job's address lets complete check that it is still the current job.
    host.runOnUiThread([weak, finished = &job, outcome] {
      if (auto core = weak.lock()) core->complete(finished, std::move(*outcome));
    });
  });
  return done();
}

Status ExportService::cancel(const std::string& export_id) {
  auto job = find(export_id);
  if (!job) return std::move(job).takeError();
  if ((*job)->worker.joinable()) {
    // The worker stops at its next frame and reports "cancelled".
    (*job)->cancelled = true;
    return done();
  }
  // A job that was begun but never started has no thread, so it is dropped at once without any
  // event.
  core_->job.reset();
  return done();
}

}  // namespace kavio::exporter
