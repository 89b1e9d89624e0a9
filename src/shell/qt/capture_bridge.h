#pragma once
// Connects the native capture service to the shell: the three capture
// commands, and frames from the worker threads to the listening pages.
#include <memory>

#include "lib/host_commands.h"
#include "shell/shell.h"

namespace kavio::capture {
class CaptureFacility;
class CaptureSession;
}  // namespace kavio::capture

namespace kavio::shell {

class LatestFrameRelay;

class CaptureBridge final : public CaptureCommands {
 public:
  explicit CaptureBridge(Shell& shell);
  // Stops the worker and waits for it, and drops frames still on their way,
  // so nothing reaches the shell after this.
  ~CaptureBridge() override;

  Result<Json> listSources(const std::string& kind) override;
  Status start(const std::string& sourceId) override;
  void stop() override;

 private:
  std::shared_ptr<LatestFrameRelay> relay_;
  std::unique_ptr<capture::CaptureSession> session_;
  std::unique_ptr<capture::CaptureFacility> listingFacility_;  // UI thread only
};

}  // namespace kavio::shell
