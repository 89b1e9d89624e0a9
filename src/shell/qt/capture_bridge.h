#pragma once
// Connects the native capture service to the shell: the three capture
// commands, and frames from the worker thread to the listening pages.
#include "lib/host_commands.h"
#include "shell/shell.h"

namespace kavio::shell {

class CaptureBridge final : public CaptureCommands {
 public:
  explicit CaptureBridge(Shell& shell);
  ~CaptureBridge() override;

  Result<Json> listSources(const std::string& kind) override;
  Status start(const std::string& sourceId) override;
  void stop() override;

 private:
  Shell& shell_;
};

}  // namespace kavio::shell
