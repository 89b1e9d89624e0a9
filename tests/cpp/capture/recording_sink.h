#pragma once
// A FrameSink that keeps what it is given, for tests on any thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/frame_sink.h"

namespace kavio::capture::testing {

class RecordingSink final : public FrameSink {
 public:
  void deliverFrame(EncodedFrame frame) override {
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
  }
  bool hasListeners() const override {
    ++listenerChecks;  // once per worker round: lets tests count rounds
    return listening;
  }

  std::size_t frameCount() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }
  EncodedFrame lastFrame() const {
    std::lock_guard lock(mutex_);
    return frames_.back();
  }

  std::atomic<bool> listening{true};
  mutable std::atomic<int> listenerChecks{0};

 private:
  mutable std::mutex mutex_;
  std::vector<EncodedFrame> frames_;
};

// Waits for a condition the code under test must reach; the limit is far
// beyond any normal run and only keeps a broken build from hanging.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace kavio::capture::testing
