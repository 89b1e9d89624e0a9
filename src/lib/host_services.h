#pragma once
// What the host commands need from the shell they run in. The Qt shell
// implements it; tests use a recording fake. UI thread only.
#include <functional>
#include <string>

#include "lib/core/command_registry.h"
#include "lib/core/result.h"

namespace kavio {

class HostServices {
 public:
  virtual ~HostServices() = default;
  // Opens the system file manager on the folder holding `path`, item selected.
  virtual Status revealFile(const std::string& path) = 0;
  // Ends the event loop with exit code 0 once the current command has answered.
  virtual void requestQuit() = 0;
  // The loopback address that receives upload bytes, e.g. "http://127.0.0.1:41234/uploads/",
  // and the per-run secret the page must present.
  virtual std::string uploadEndpointBase() const = 0;
  virtual std::string uploadSecret() const = 0;
  // Runs `work` off the UI thread, then `reply` with its result on the UI
  // thread. `work` must not touch UI objects.
  virtual void runInBackground(std::function<Result<Json>()> work, Reply reply) = 0;
};

}  // namespace kavio
