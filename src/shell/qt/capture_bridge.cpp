#include "shell/qt/capture_bridge.h"

#include <mutex>
#include <optional>

#include "capture/capture_session.h"
#include "capture/capture_sources.h"
#include "capture/frame_sink.h"
#include "shell/qt/screen_capture.h"

namespace kavio::shell {

inline constexpr char kCaptureFrameEvent[] = "mirelo://capture-frame";

// Keeps only the newest frame not yet handed to the pages: a slow page gets
// the latest picture, never a backlog. At most one delivery task waits on the
// UI thread, and at most two frames are on their way to the pages: the next
// goes once they have taken one, so frames cannot queue inside a busy page.
// Two rather than one keeps the stream at full rate while an answer travels.
class LatestFrameRelay final : public capture::FrameSink, public std::enable_shared_from_this<LatestFrameRelay> {
 public:
  explicit LatestFrameRelay(Shell& shell) : shell_(shell) {}

  void deliverFrame(capture::EncodedFrame frame) override {
    std::string payload = capture::captureFramePayload(frame);
    std::lock_guard lock(mutex_);
    if (closed_) return;
    latest_ = std::move(payload);
    if (deliveryScheduled_) return;
    deliveryScheduled_ = true;
    shell_.dispatch([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->deliverLatest();
    });
  }

  bool hasListeners() const override { return shell_.hasListeners(kCaptureFrameEvent); }

  // After this no frame reaches the shell; queued deliveries find nothing.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    latest_.reset();
  }

 private:
  // UI thread.
  void deliverLatest() {
    std::optional<std::string> payload;
    {
      std::lock_guard lock(mutex_);
      deliveryScheduled_ = false;
      if (framesInFlight_ >= kMaxFramesInFlight) return;  // the newest frame waits in latest_
      payload.swap(latest_);
      if (payload) ++framesInFlight_;
    }
    if (!payload) return;
    shell_.emitPacedEventJson(kCaptureFrameEvent, *payload, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->frameTaken();
    });
  }

  // UI thread.
  void frameTaken() {
    {
      std::lock_guard lock(mutex_);
      --framesInFlight_;
    }
    deliverLatest();
  }

  Shell& shell_;
  std::mutex mutex_;
  std::optional<std::string> latest_;
  bool deliveryScheduled_ = false;
  int framesInFlight_ = 0;
  static constexpr int kMaxFramesInFlight = 2;
  bool closed_ = false;
};

CaptureBridge::CaptureBridge(Shell& shell)
    : relay_(std::make_shared<LatestFrameRelay>(shell)),
      session_(std::make_unique<capture::CaptureSession>([] { return makeScreenCaptureFacility(); }, relay_)) {}

CaptureBridge::~CaptureBridge() {
  session_.reset();
  relay_->close();
}

Result<Json> CaptureBridge::listSources(const std::string& kind) {
  if (!listingFacility_) listingFacility_ = makeScreenCaptureFacility();
  return capture::listCaptureSources(*listingFacility_, kind);
}

Status CaptureBridge::start(const std::string& sourceId) { return session_->start(sourceId); }

void CaptureBridge::stop() { session_->stop(); }

}  // namespace kavio::shell
