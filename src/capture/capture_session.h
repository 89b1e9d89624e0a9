#pragma once
// The native capture stream: at most one current worker that grabs a source,
// encodes it and hands each frame to the shell's FrameSink.
//
// start() and stop() are called on the UI thread and never wait for a worker:
// a worker notices its stop flag at the top of its next round, so it may still
// deliver the one frame it was making. The only state a worker shares with the
// session is that flag, one atomic boolean per worker.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/facility.h"
#include "capture/frame_sink.h"
#include "lib/core/result.h"

namespace kavio::capture {

struct CaptureTiming {
  // Rounds start at most this often: ~30 frames per second, the rate the
  // page draws. Measured from the start of a round, not added after it, so
  // the grab and encode time does not lower the rate below 30.
  std::chrono::milliseconds framePeriod{33};
  // Added to the period after a failed grab (source minimised, closed, not
  // found): a failing source is retried about three times a second.
  std::chrono::milliseconds failurePause{250};
};

class CaptureSession {
 public:
  // `makeFacility` runs on each worker thread, giving every worker its own
  // connection and shared memory. `sink` must be thread-safe; workers keep a
  // share of it until they end.
  CaptureSession(FacilityFactory makeFacility, std::shared_ptr<FrameSink> sink, CaptureTiming timing = {});
  // Stops the current worker and waits for every worker to end (at most one
  // round each), so none outlives what the session was given.
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // Ends any running worker and starts one for `sourceId`. Returns before the
  // first grab and does not check that the source exists: a worker for a
  // missing source keeps retrying quietly until it is stopped. Fails only when
  // the system cannot start a thread.
  Status start(const std::string& sourceId);
  // Ends the running worker, if any. Never fails.
  void stop();

  // Workers whose loop has not yet ended (the current one plus any that are
  // finishing their last round). For tests and diagnostics.
  std::size_t runningWorkers();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void reapFinishedWorkers();

  FacilityFactory makeFacility_;
  std::shared_ptr<FrameSink> sink_;
  CaptureTiming timing_;
  // Guards the current-flag slot. Commands run one at a time on the UI thread,
  // so the lock is never contended today; it is kept so that a second caller
  // thread would stay correct. std::mutex cannot be poisoned: a holder that
  // throws releases it through the lock guard, so there is no "poisoned lock"
  // failure to report.
  std::mutex mutex_;
  std::shared_ptr<std::atomic<bool>> currentStop_;
  std::vector<Worker> workers_;  // UI thread only
};

// One worker's loop; exposed for the benchmark, which runs it inline.
void runCaptureWorker(const FacilityFactory& makeFacility, FrameSink& sink, const std::string& sourceId,
                      const std::atomic<bool>& stop, CaptureTiming timing);

}  // namespace kavio::capture
