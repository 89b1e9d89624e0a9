#pragma once
// The Qt WebEngine shell: the shared web profile, the three windows, the one
// command table that answers every page invocation (host commands, shell and
// window operations alike) and the event relay between windows. Lives on the
// UI thread for the whole run.
//
// The main file of src/shell/qt/, the only place Qt appears: includes every
// other host folder and Qt. X11 calls live in x11/ (built only for X11),
// their stand-ins for other windowing systems in fallback/.
#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "lib/core/background_worker.h"
#include "lib/core/command_registry.h"
#include "lib/core/page_loss.h"
#include "lib/host_commands.h"
#include "lib/host_services.h"
#include "lib/store/pending_uploads.h"
#include "shell/qt/event_hub.h"
#include "shell/qt/global_hotkeys.h"
#include "shell/shell.h"

class QWebEngineProfile;

namespace kavio::exporter {
class ExportService;
}

namespace kavio::shell {

class AppSchemeHandler;
class TrayMenu;
class UploadReceiver;
class WebWindow;

class QtShell final : public QObject, public Shell, public HostServices {
  Q_OBJECT
 public:
  explicit QtShell(QObject* parent = nullptr);
  ~QtShell() override;

  // Creates the profile and the windows and starts loading the front end.
  // `capture`, `recording` and `exports` must outlive the shell.
  Status start(CaptureCommands& capture, RecordingCommands& recording, exporter::ExportService& exports);

  // The recordings in progress in the save folders, for the host's own recorder too.
  store::PendingUploads& pendingUploads() { return uploads_; }

  // Shell
  void dispatch(std::function<void()> task) override;
  void emitEvent(std::string_view event, const nlohmann::json& payload) override;
  void emitPacedEventJson(std::string_view event, const std::string& payloadJson,
                          std::function<void()> consumed) override;
  bool hasListeners(std::string_view event) const override;

  // A later start of the app was handed to this one: shows the main window
  // and brings it to the front.
  void bringMainWindowForward(const std::string& startupId);

  // HostServices
  Status revealFile(const std::string& path) override;
  void requestQuit() override;
  std::string uploadEndpointBase() const override;
  std::string uploadSecret() const override;
  void runInBackground(std::function<Result<Json>()> work, Reply reply) override;

  // Register here to end work kept for a page whose renderer died (the
  // uploads already are); hooks run before the page is loaded again.
  PageLossHooks& pageLossHooks() { return pageLossHooks_; }

 private:
  WebWindow* windowByLabel(const QString& label) const;

  QWebEngineProfile* profile_ = nullptr;
  AppSchemeHandler* schemeHandler_ = nullptr;
  std::map<QString, WebWindow*> windows_;  // owned: deleted before the profile
  EventHub events_;
  CommandRegistry commands_;
  store::PendingUploads uploads_;
  UploadReceiver* uploadReceiver_ = nullptr;
  TrayMenu* tray_ = nullptr;
  std::unique_ptr<GlobalHotkeys> hotkeys_;
  std::map<std::string, QString> hotkeyOwners_;  // accelerator -> label of the registering window
  PageLossHooks pageLossHooks_;
  // Last member: destroyed first, so no background task outlives what it uses.
  BackgroundWorker worker_;
};

}  // namespace kavio::shell
