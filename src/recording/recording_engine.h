#pragma once
// A screen recording made in the host: one worker thread grabs the chosen
// monitor or window through the capture facility at a constant frame rate,
// converts each picture to YUV, lays the page's overlays over it, encodes it
// and writes it to the pending file, and between frames mixes and encodes the
// sound the audio backend delivers. Nothing travels through the page.
//
// Lifecycle: start() opens everything on the worker and reports `prepared`
// (or `prepareFailed`); begin() starts the clock, the first frame coming
// after the given delay; pause(), resume(); stop() returns at once and the
// worker reports `ended` once the file is complete. A recording also ends by
// itself when its window is closed or a write fails; what was written stays.
//
// Threading: the control methods are for one thread (the UI thread); events
// come from the worker thread. The engine shares with its worker only the
// clock, the overlays and a small control block, each behind its own lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_capture.h"
#include "capture/facility.h"
#include "codec/video_encoder.h"
#include "lib/store/posix_file.h"
#include "recording/overlay_layers.h"
#include "recording/recording_clock.h"

namespace kavio::recording {

struct RecordingRequest {
  std::string source_id;  // "display:N" or "window:N"
  // The quality's bounds: the video is the source scaled down to fit them.
  int max_width = 1920;
  int max_height = 1080;
  int frames_per_second = 30;
  std::int64_t video_bits_per_second = 20'000'000;
  std::int64_t audio_bits_per_second = 192'000;
  bool microphone = false;
  bool system_audio = false;
  // Codec and speed; size, rate, bitrate and keyframes are filled in here.
  codec::VideoEncoderSettings encoder;
};

struct VideoSize {
  int width = 0;
  int height = 0;
};

// Even sides, never larger than the source, scaled down with the source's
// aspect to fit within max_width × max_height.
VideoSize videoSizeFor(std::uint32_t sourceWidth, std::uint32_t sourceHeight, int maxWidth, int maxHeight);

struct PreparedRecording {
  VideoSize size;
  bool has_audio = false;
  // Notice codes of requested sounds that are missing.
  std::vector<std::string> notices;
};

enum class EndReason {
  stopped,       // stop() was called
  sourceClosed,  // the recorded window or monitor went away
  diskFull,
  writeFailed,   // the file refused a write otherwise (a size limit, an I/O error)
  failed,        // an encoder failed
};

struct RecordingOutcome {
  EndReason reason = EndReason::stopped;
  std::string error;  // what failed, for `failed`
  std::int64_t frames = 0;
  std::uint64_t bytes = 0;
  Nanoseconds duration{0};  // recorded time at the end
};

// Failure codes of a start, which the page turns into its messages.
inline constexpr char kCaptureFailed[] = "captureFailed";
inline constexpr char kEncoderFailed[] = "encoderFailed";
inline constexpr char kSaveFailed[] = "saveFailed";

class RecordingEvents {
 public:
  virtual ~RecordingEvents() = default;
  // All on the worker thread.
  virtual void prepared(const PreparedRecording& recording) = 0;
  // Nothing was recorded; the worker has ended. `code` is kCaptureFailed,
  // kEncoderFailed or kSaveFailed.
  virtual void prepareFailed(const std::string& code, const std::string& message) = 0;
  // The file is complete and closed; the worker is about to end.
  virtual void ended(const RecordingOutcome& outcome) = 0;
};

struct EngineDependencies {
  capture::FacilityFactory make_facility;
  // Empty: recordings have no sound.
  audio::AudioCaptureFactory open_audio;
};

class RecordingEngine {
 public:
  // Starts the worker; fails only when the system cannot start a thread.
  // `file` is the empty pending file the recording is written to.
  static Result<std::unique_ptr<RecordingEngine>> start(RecordingRequest request, store::FileDescriptor file,
                                                        EngineDependencies dependencies,
                                                        std::shared_ptr<RecordingEvents> events);
  // Stops the worker and waits for it: the file keeps what was written.
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  // The first frame is grabbed `delay` from now: the page's countdown must be
  // off the screen by then. Recorded time runs from that moment.
  void begin(Nanoseconds delay);
  void pause();
  void resume();
  // Returns at once; `ended` follows.
  void stop();
  void setOverlay(OverlayLayer layer, OverlayUpdate update);

  const RecordingClock& clock() const { return clock_; }

 private:
  struct Worker;

  RecordingEngine(RecordingRequest request, EngineDependencies dependencies, std::shared_ptr<RecordingEvents> events);
  void wake(bool stop = false);

  RecordingRequest request_;
  EngineDependencies dependencies_;
  std::shared_ptr<RecordingEvents> events_;
  RecordingClock clock_;
  OverlayLayers overlays_;
  // Held through deciding on a grab and making it, and by pause() and
  // resume(): no picture grabbed after a pause returns reaches the file,
  // and none is grabbed in vain while paused.
  std::mutex grab_mutex_;
  std::mutex control_mutex_;
  std::condition_variable control_changed_;
  bool stop_requested_ = false;
  // When stop() was first called: the recording ends there, even if the
  // worker notices only once the encoder hands back a frame.
  std::optional<WallTime> stopped_at_;
  std::uint64_t control_generation_ = 0;  // bumped by every control call, so the worker wakes
  std::thread thread_;
};

}  // namespace kavio::recording
