#pragma once
// The recording commands: one recording at a time, made by a RecordingEngine
// into a pending file of the save folder (the same hidden file an upload
// uses), saved at the end exactly as an upload is, so the library, its index
// entry and the recovery of an abandoned file stay as they are.
//
// Threading: the commands and the destructor run on the UI thread. The
// engine's worker reports through `dispatch`, which must run its task on the
// UI thread; events go out there through `publish`.
//
// The main file of src/recording/: includes src/lib/, src/codec/ and the
// interfaces of src/capture/ and src/audio/, never a backend; never Qt or X11.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/host_commands.h"
#include "lib/store/pending_uploads.h"
#include "recording/recording_engine.h"

namespace kavio::recording {

inline constexpr char kNativeRecordingEvent[] = "mirelo://native-recording";
// The owner of this recorder's pending files in the store.
inline constexpr char kNativeOwner[] = "native-recorder";

struct NativeRecorderServices {
  store::PendingUploads& uploads;
  EngineDependencies engine;
  std::function<void(std::function<void()>)> dispatch;
  // Sends a "mirelo://native-recording" event with this payload.
  std::function<void(const Json& payload)> publish;
};

// The encoder settings for screen recordings, chosen by measurement on a busy
// 1080p screen (bench/recording).
codec::VideoEncoderSettings screenEncoderSettings();

class NativeRecorder final : public RecordingCommands {
 public:
  explicit NativeRecorder(NativeRecorderServices services);
  // Ends every recording and waits for their workers. A running recording's
  // file stays for the recovery at the next start.
  ~NativeRecorder() override;

  Result<Json> prepare(const NativeRecordingRequest& request) override;
  Status begin(const std::string& recordingId, double startDelayMs) override;
  Status pause(const std::string& recordingId) override;
  Status resume(const std::string& recordingId) override;
  Status stop(const std::string& recordingId) override;
  Status setOverlay(const std::string& recordingId, const NativeOverlay& overlay) override;
  Result<store::FinishedRecording> finish(const std::string& recordingId, const std::string& folder,
                                  const store::RecordingMetadata& meta) override;
  Status abort(const std::string& recordingId) override;

  // The page `label` was lost (reloaded or crashed): a recording it drove
  // ends and is saved with the name and chapters it last gave.
  void pageGone(const std::string& label);

 private:
  struct Session;
  class Relay;

  Result<Session*> running(const std::string& recordingId);
  // Ends `session`'s recording if it still runs; `keepFile` decides what
  // becomes of its file once the worker is done.
  void retire(std::unique_ptr<Session> session, bool keepFile);
  void settle(Session& session);
  // Removes the pending file of a recording that holds no frame.
  void dropUnrecorded(const std::string& recordingId);
  void prepared(const std::string& recordingId, const PreparedRecording& recording);
  void ended(const std::string& recordingId, const Json& event);

  NativeRecorderServices services_;
  std::unique_ptr<Session> current_;
  std::vector<std::unique_ptr<Session>> retired_;  // stopped, their worker not yet done
  // Cleared on destruction, so a report still on its way to the UI thread
  // finds nobody.
  std::shared_ptr<NativeRecorder*> self_;
};

}  // namespace kavio::recording
