#include "capture/capture_session.h"

#include <algorithm>
#include <system_error>

#include "capture/capture_sources.h"
#include "capture/jpeg_scale.h"

namespace kavio::capture {

void runCaptureWorker(const FacilityFactory& makeFacility, FrameSink& sink, const std::string& sourceId,
                      const std::atomic<bool>& stop, CaptureTiming timing) {
  std::unique_ptr<CaptureFacility> facility = makeFacility();
  JpegEncoder encoder;
  while (!stop.load(std::memory_order_acquire)) {
    auto nextRound = std::chrono::steady_clock::now() + timing.framePeriod;
    // Nobody draws the frames while no page listens: skip the work, keep the pace.
    if (sink.hasListeners()) {
      auto picture =
          facility ? captureSourceImage(*facility, sourceId) : Result<ImageView>(fail("no capture facility"));
      if (!picture) {
        // Failures stay here: the page notices the missing frames by itself.
        nextRound += timing.failurePause;
      } else if (auto jpeg = encoder.encodeScaled(*picture, kFrameQuality, kFrameMaxWidth);
                 jpeg && !stop.load(std::memory_order_acquire)) {
        sink.deliverFrame(EncodedFrame{std::move(*jpeg), picture->width, picture->height});
      }
    }
    std::this_thread::sleep_until(nextRound);
  }
}

CaptureSession::CaptureSession(FacilityFactory makeFacility, std::shared_ptr<FrameSink> sink, CaptureTiming timing)
    : makeFacility_(std::move(makeFacility)), sink_(std::move(sink)), timing_(timing) {}

CaptureSession::~CaptureSession() {
  stop();
  for (Worker& worker : workers_) worker.thread.join();
}

Status CaptureSession::start(const std::string& sourceId) {
  stop();
  reapFinishedWorkers();
  auto stopFlag = std::make_shared<std::atomic<bool>>(false);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  workers_.reserve(workers_.size() + 1);  // push_back below must not throw once the thread runs
  try {
    // The worker owns copies of everything it uses; it shares only the flags.
    std::thread thread([makeFacility = makeFacility_, sink = sink_, sourceId, stopFlag, finished, timing = timing_] {
      runCaptureWorker(makeFacility, *sink, sourceId, *stopFlag, timing);
      finished->store(true, std::memory_order_release);
    });
    workers_.push_back(Worker{std::move(thread), std::move(finished)});
  } catch (const std::system_error& error) {
    return fail(std::string("cannot start the capture worker: ") + error.what());
  }
  std::lock_guard lock(mutex_);
  currentStop_ = std::move(stopFlag);
  return done();
}

void CaptureSession::stop() {
  std::shared_ptr<std::atomic<bool>> flag;
  {
    std::lock_guard lock(mutex_);
    flag = std::move(currentStop_);
    currentStop_.reset();
  }
  if (flag) flag->store(true, std::memory_order_release);
}

std::size_t CaptureSession::runningWorkers() {
  reapFinishedWorkers();
  return workers_.size();
}

void CaptureSession::reapFinishedWorkers() {
  // A finished worker's join returns at once; joining keeps the thread list
  // from growing over many restarts.
  auto done = std::partition(workers_.begin(), workers_.end(),
                             [](const Worker& w) { return !w.finished->load(std::memory_order_acquire); });
  for (auto it = done; it != workers_.end(); ++it) it->thread.join();
  workers_.erase(done, workers_.end());
}

}  // namespace kavio::capture
