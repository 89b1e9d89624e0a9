#pragma once
// The shell's part in the export service, without a shell: tasks for the UI
// thread queue up and run on the caller's thread while it waits; events are
// kept for the caller to read.
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "export/export_service.h"

namespace kavio::exporter::testing {

class QueueHost final : public ExportHost {
 public:
  void runOnUiThread(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }

  void sendEvent(std::string_view event, const Json& payload) override {
    events_.push_back({std::string(event), payload});
  }

  // Runs queued tasks until the export's result event has been sent, and returns it.
  Json waitForResult() {
    for (;;) {
      for (const auto& [name, payload] : events_) {
        if (name == kExportResultEvent) return payload;
      }
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty()) {
          task = std::move(tasks_.front());
          tasks_.pop_front();
        }
      }
      if (task) {
        task();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }

  struct Event {
    std::string name;
    Json payload;
  };
  const std::vector<Event>& events() const { return events_; }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::vector<Event> events_;
};

}  // namespace kavio::exporter::testing
