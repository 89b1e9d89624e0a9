#include "shell/qt/qt_shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "export/export_commands.h"
#include "lib/app_config.h"
#include "shell/qt/app_folders.h"
#include "shell/qt/app_icon.h"
#include "shell/qt/app_scheme.h"
#include "shell/qt/desktop_appearance.h"
#include "shell/qt/launch_activation.h"
#include "shell/qt/opener.h"
#include "shell/qt/tray_menu.h"
#include "shell/qt/upload_receiver.h"
#include "shell/qt/web_window.h"
#include "shell/qt/window_operations.h"

namespace kavio::shell {
namespace {

QString readResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QUrl startUrl() {
#ifdef KAVIO_DEV_SERVER_URL
  return QUrl(QStringLiteral(KAVIO_DEV_SERVER_URL));
#else
  return QUrl(QString(kAppScheme) + "://" + kAppHost + "/index.html");
#endif
}

QString allowedOrigin() {
  const QUrl url = startUrl();
  return url.scheme() == kAppScheme ? QString(kAppOrigin) : url.adjusted(QUrl::RemovePath).toString();
}

}  // namespace

QtShell::QtShell(QObject* parent) : QObject(parent) {}

QtShell::~QtShell() {
  // Views and pages before the profile they were made on.
  for (auto& [label, window] : windows_) delete window;
  windows_.clear();
  delete profile_;
}

Status QtShell::start(CaptureCommands& capture, RecordingCommands& recording, exporter::ExportService& exports) {
  uploadReceiver_ = new UploadReceiver(uploads_, allowedOrigin(), this);
  // A missing loopback port only disables the binary save path; the app still starts.
  uploadReceiver_->listen();
  registerHostCommands(commands_, HostCommandDependencies{*this, uploads_, capture, recording});
  exporter::registerExportCommands(commands_, exports);
  // A recording whose page died is saved with what reached the host.
  pageLossHooks_.add([this](const std::string& label) { uploads_.finishAllOwnedBy(label); });

  QApplication::setWindowIcon(makeAppIcon());
  tray_ = new TrayMenu(
      [this](const QString& owner, const QString& id) {
        events_.sendDirect(owner, "kavio://tray-menu-item", QString::fromStdString(Json{{"id", id.toStdString()}}.dump()));
      },
      this);
  hotkeys_ = makeGlobalHotkeys([this](const std::string& accelerator) {
    auto owner = hotkeyOwners_.find(accelerator);
    if (owner == hotkeyOwners_.end()) return;
    events_.sendDirect(owner->second, "kavio://global-shortcut",
                       QString::fromStdString(Json{{"accelerator", accelerator}}.dump()));
  });

  // One named profile for all three windows: local storage and IndexedDB are
  // shared between them and survive restarts.
  profile_ = new QWebEngineProfile(QStringLiteral("kavio"));
  profile_->setPersistentStoragePath(appDataFolder() + "/webengine");
  profile_->setCachePath(appCacheFolder() + "/webengine");
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  QWebEngineSettings* settings = profile_->settings();
  settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  schemeHandler_ = new AppSchemeHandler(appScopeFolders(), uploadReceiver_->origin(), this);
  profile_->installUrlSchemeHandler(kAppScheme, schemeHandler_);

  const QString channelScript = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  const QString bridgeScript = readResource(QStringLiteral(":/kavio/bridge.js"));
  if (channelScript.isEmpty() || bridgeScript.isEmpty()) return fail("the page bridge scripts are missing from the build");

  auto router = [this](const QString& caller, const QString& command, const Json& args, Reply reply) {
    route(caller, command, args, std::move(reply));
  };
  auto pacedDone = [this](const QString& label, quint64 deliveryId) { events_.pacedEventDone(label, deliveryId); };
  for (const config::WindowConfig& windowConfig : config::kWindows) {
    auto* window =
        new WebWindow(windowConfig, profile_, startUrl(), channelScript + "\n" + bridgeScript, router, pacedDone);
    connect(window, &WebWindow::pageReloaded, this, [this](const QString& label) { events_.forgetListeners(label); });
    connect(window, &WebWindow::pageLost, this, [this](const QString& label) {
      pageLossHooks_.pageLost(label.toStdString());
    });
    events_.addWindow(window->label(), window->bridge());
    windows_[window->label()] = window;
    // Hidden windows get their native window now, so they exist (unmapped)
    // from the start like the visible one.
    window->winId();
    if (windowConfig.visibleAtStart) window->show();
  }
  return done();
}

void QtShell::dispatch(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QtShell::emitEvent(std::string_view event, const nlohmann::json& payload) {
  events_.emitToListeners(QString::fromUtf8(event.data(), qsizetype(event.size())), QString::fromStdString(payload.dump()));
}

void QtShell::emitEventJson(std::string_view event, const std::string& payloadJson) {
  events_.emitToListeners(QString::fromUtf8(event.data(), qsizetype(event.size())), QString::fromStdString(payloadJson));
}

void QtShell::emitPacedEventJson(std::string_view event, const std::string& payloadJson,
                                 std::function<void()> consumed) {
  events_.emitPaced(QString::fromUtf8(event.data(), qsizetype(event.size())), QString::fromStdString(payloadJson),
                    std::move(consumed));
}

bool QtShell::hasListeners(std::string_view event) const { return events_.hasListeners(std::string(event)); }

Status QtShell::revealFile(const std::string& path) { return revealFileInSystem(QString::fromStdString(path)); }

void QtShell::requestQuit() {
  // After the current invocation has answered the page.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void QtShell::bringMainWindowForward(const std::string& startupId) {
  WebWindow* main = windowByLabel(QStringLiteral("main"));
  if (!main) return;
  // Parked off-screen for a recording (the only time it bypasses the window
  // manager): the page knows where it was and brings it back as for the
  // tray's "Show Kavio".
  if (main->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
    events_.emitTo(main->label(), QStringLiteral("mirelo://app-command"), QStringLiteral(R"({"command":"show-app"})"));
    endLaunchFeedback(*main, startupId);
    return;
  }
  bringForwardForLaunch(*main, startupId);
}

std::string QtShell::uploadEndpointBase() const { return uploadReceiver_->endpointBase(); }
std::string QtShell::uploadSecret() const { return uploadReceiver_->secret(); }

void QtShell::runInBackground(std::function<Result<Json>()> work, Reply reply) {
  worker_.post([this, work = std::move(work), reply = std::move(reply)] {
    Result<Json> result = work();
    dispatch([reply, result = std::move(result)] { reply(result); });
  });
}

WebWindow* QtShell::windowByLabel(const QString& label) const {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second;
}

void QtShell::route(const QString& caller, const QString& command, const Json& args, Reply reply) {
  if (command.startsWith("plugin:")) {
    const qsizetype bar = command.indexOf('|');
    if (bar < 0) return reply(fail("unknown command `" + command.toStdString() + "`"));
    const QString plugin = command.mid(7, bar - 7);
    const QString operation = command.mid(bar + 1);
    return reply(runShellOperation(caller, plugin, operation, CommandArgs(command.toStdString(), args)));
  }
  commands_.invoke(command.toStdString(), args, caller.toStdString(), std::move(reply));
}

Result<Json> QtShell::runShellOperation(const QString& caller, const QString& plugin, const QString& operation,
                                        const CommandArgs& args) {
  auto text = [](const Result<std::string>& value) { return QString::fromStdString(value.value()); };
  auto statusToJson = [](const Status& status) -> Result<Json> {
    if (!status) return fail(status.error());
    return Json(nullptr);
  };

  if (plugin == "window") {
    return runWindowOperation([this](const QString& label) { return windowByLabel(label); }, operation, args);
  }
  if (plugin == "event") {
    if (operation == "listen" || operation == "unlisten") {
      auto event = args.string("event");
      if (!event) return std::move(event).takeError();
      operation == "listen" ? events_.listen(caller, text(event)) : events_.unlisten(caller, text(event));
      return Json(nullptr);
    }
    if (operation == "emit" || operation == "emit_to") {
      Result<std::string> target = operation == "emit_to" ? args.string("target") : Result<std::string>(std::string());
      if (!target) return std::move(target).takeError();
      auto event = args.string("event");
      if (!event) return std::move(event).takeError();
      auto payload = args.value("payload");
      if (!payload) return std::move(payload).takeError();
      const QString payloadJson = QString::fromStdString(payload->dump());
      operation == "emit" ? events_.emitToListeners(text(event), payloadJson)
                          : events_.emitTo(text(target), text(event), payloadJson);
      return Json(nullptr);
    }
  }
  if (plugin == "tray") {
    if (operation == "set") return tray_->set(caller, args);
    if (operation == "remove") return tray_->remove();
  }
  if (plugin == "shortcut") {
    if (operation == "unregister_all") {
      hotkeys_->unregisterAll();
      hotkeyOwners_.clear();
      return Json(nullptr);
    }
    auto accelerator = args.string("accelerator");
    if (!accelerator) return std::move(accelerator).takeError();
    if (operation == "register") {
      auto registered = hotkeys_->registerHotkey(*accelerator);
      if (registered) hotkeyOwners_[*accelerator] = caller;
      return statusToJson(registered);
    }
    if (operation == "unregister") {
      hotkeyOwners_.erase(*accelerator);
      return statusToJson(hotkeys_->unregisterHotkey(*accelerator));
    }
    if (operation == "is_registered") return Json(hotkeys_->isRegistered(*accelerator));
  }
  if (plugin == "opener") {
    if (operation == "open_url" || operation == "open_path" || operation == "reveal_item_in_dir") {
      auto target = args.string(operation == "open_url" ? "url" : "path");
      if (!target) return std::move(target).takeError();
      if (operation == "open_url") return statusToJson(openUrlInSystem(text(target)));
      if (operation == "open_path") return statusToJson(openFolderInSystem(text(target)));
      return statusToJson(revealFileInSystem(text(target)));
    }
  }
  if (plugin == "appearance" && operation == "color_scheme") return Json(desktopColorScheme());
  if (plugin == "app" && operation == "info") {
    return Json{{"name", config::kProductName}, {"version", config::kVersion}, {"identifier", config::kApplicationId}};
  }
  return fail("shell operation `" + plugin.toStdString() + "|" + operation.toStdString() + "` is not allowed");
}

}  // namespace kavio::shell
