#pragma once
// Connects the export service to the shell: its worker reaches the UI
// thread through Shell::dispatch and the pages through Shell::emitEvent.
#include <memory>

#include "export/export_service.h"
#include "shell/shell.h"

namespace kavio::shell {

class ExportBridge final : public exporter::ExportHost {
 public:
  explicit ExportBridge(Shell& shell);
  // Cancels a running export and waits for its worker, so nothing reaches
  // the shell after this.
  ~ExportBridge() override;

  exporter::ExportService& service() { return *service_; }

  void runOnUiThread(std::function<void()> task) override { shell_.dispatch(std::move(task)); }
  void sendEvent(std::string_view event, const Json& payload) override { shell_.emitEvent(event, payload); }

 private:
  Shell& shell_;
  std::unique_ptr<exporter::ExportService> service_;
};

}  // namespace kavio::shell
