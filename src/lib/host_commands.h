#pragma once
// The host's command table: the eleven commands the front end has always
// used, the four of the binary upload path for large recordings, and those
// of the host's own screen recorder.
//
// The main file of src/lib/, the portable core (command table, host
// commands, recordings store, WebM finishing): it includes only src/lib/,
// the standard library, POSIX, nlohmann-json and libwebm; never Qt or X11.
#include <cstdint>
#include <string>
#include <vector>

#include "lib/core/command_registry.h"
#include "lib/host_services.h"
#include "lib/store/pending_completion.h"

namespace kavio {

namespace store {
class PendingUploads;
}

// The native capture commands, implemented by the capture service.
class CaptureCommands {
 public:
  virtual ~CaptureCommands() = default;
  virtual Result<Json> listSources(const std::string& kind) = 0;
  virtual Status start(const std::string& sourceId) = 0;
  virtual void stop() = 0;
};

// What the page asks of a recording the host makes itself.
struct NativeRecordingRequest {
  std::string folder;
  std::string source_id;
  // The quality's bounds and bitrates.
  int max_width = 0;
  int max_height = 0;
  std::int64_t video_bits_per_second = 0;
  std::int64_t audio_bits_per_second = 0;
  int frames_per_second = 30;
  bool microphone = false;
  bool system_audio = false;
  // What a crash would leave the recording with, until the page says more
  // (update_recording_upload with the recording's id).
  std::string name;
  std::vector<store::ChapterEntry> chapters;
  // The window label of the page that drives the recording.
  std::string owner;
};

// A picture the page lays over the recording (see set_native_recording_overlay).
struct NativeOverlay {
  std::string layer;   // "bubble" or "camera"
  std::string image;   // base64 of a WebP, PNG or JPEG; empty removes the layer
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double opacity = 1.0;
};

// The host's own screen recorder, implemented by the recording service. One
// recording at a time, named by the id prepare() answers with; readiness and
// the end arrive as "mirelo://native-recording" events. Every call returns at
// once: none waits for the recording's worker.
class RecordingCommands {
 public:
  virtual ~RecordingCommands() = default;
  virtual Result<Json> prepare(const NativeRecordingRequest& request) = 0;
  virtual Status begin(const std::string& recordingId, double startDelayMs) = 0;
  virtual Status pause(const std::string& recordingId) = 0;
  virtual Status resume(const std::string& recordingId) = 0;
  virtual Status stop(const std::string& recordingId) = 0;
  virtual Status setOverlay(const std::string& recordingId, const NativeOverlay& overlay) = 0;
  // Saves the ended recording like finish_recording_upload saves an upload.
  virtual Result<store::FinishedRecording> finish(const std::string& recordingId, const std::string& folder,
                                          const store::RecordingMetadata& meta) = 0;
  // Ends the recording and removes its file.
  virtual Status abort(const std::string& recordingId) = 0;
};

struct HostCommandDependencies {
  HostServices& services;
  store::PendingUploads& uploads;
  CaptureCommands& capture;
  RecordingCommands& recording;
};

// Every handler captures `dependencies` by reference: they must outlive the registry.
void registerHostCommands(CommandRegistry& registry, HostCommandDependencies dependencies);

}  // namespace kavio
