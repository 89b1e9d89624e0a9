#pragma once
// Runs the Studio's exports: one at a time, each on its own worker thread so
// the commands answer at once and the pages stay live. Progress and the
// outcome reach the pages as events; a finished render is saved into the
// library through the store on the UI thread, like any other recording.
//
//   "mirelo://export-progress"  {exportId, progress}            0-1, in 0.5 % steps
//   "mirelo://export-result"    {exportId, outcome, recording?, error?}
//                                outcome "saved" (recording: the new index entry),
//                                "failed" (error: why) or "cancelled"
//
// A failed or cancelled export leaves neither a file nor an index entry; the
// source recording is only ever read.
//
// The main file of src/export/, the export renderer: includes src/lib/ and
// src/codec/; never Qt or X11.
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "export/export_render.h"
#include "lib/asset_scope.h"
#include "lib/core/command_args.h"

namespace kavio::exporter {

inline constexpr char kExportProgressEvent[] = "mirelo://export-progress";
inline constexpr char kExportResultEvent[] = "mirelo://export-result";

// What the service needs from the shell it runs in.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  // Runs `task` on the UI thread; callable from any thread.
  virtual void runOnUiThread(std::function<void()> task) = 0;
  // Sends an event to every listening page; UI thread only.
  virtual void sendEvent(std::string_view event, const Json& payload) = 0;
};

struct ExportServiceSettings {
  ScopeFolders scope;                   // where source recordings may be read from
  std::filesystem::path staging_root;  // where imported files are staged
  VideoEncoding encoding;
};

class ExportService {
 public:
  ExportService(ExportHost& host, ExportServiceSettings settings);
  // Cancels a running export and waits for its thread.
  ~ExportService();
  ExportService(const ExportService&) = delete;
  ExportService& operator=(const ExportService&) = delete;

  // The commands, UI thread only. begin() opens a new export (dropping one
  // that was begun but never started) and returns its id; media are staged
  // into it; start() checks the request and starts rendering; cancel()
  // stops it (or drops it before it started).
  Result<std::string> begin();
  Status stageMedia(const std::string& export_id, const std::string& asset_id, bool video, std::uint64_t offset,
                    std::span<const std::uint8_t> bytes);
  Status start(const std::string& export_id, const Json& request);
  Status cancel(const std::string& export_id);

 private:
  struct Job;
  struct Core;
  Result<Job*> find(const std::string& export_id) const;

  std::shared_ptr<Core> core_;
};

}  // namespace kavio::exporter
