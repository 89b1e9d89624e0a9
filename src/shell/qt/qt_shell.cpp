/*
 * Wires the host together. start registers the host, export, shell and window commands in one
 * command table. It then creates the tray, the global hotkeys, one shared web profile with the app
 * scheme, and a WebWindow for each configured window. Each window routes its page's invocations
 * into that table and registers its bridge with the event hub. Code on other threads reaches the
 * UI thread through dispatch, and runInBackground runs work on a worker and posts the result back.
 */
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
#include "shell/qt/launch_activation.h"
#include "shell/qt/opener.h"
#include "shell/qt/shell_commands.h"
#include "shell/qt/tray_menu.h"
#include "shell/qt/upload_receiver.h"
#include "shell/qt/web_window.h"
#include "shell/qt/window_operations.h"

namespace kavio::shell {
namespace {

// Returns an empty string when the resource cannot be opened, and start treats that as a failure.
QString readResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// A build with KAVIO_DEV_SERVER_URL loads the front end from that server; any other build loads
// index.html over the app scheme.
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
  // All commands are registered before any window exists, so a page's first invocation finds them.
  registerHostCommands(commands_, HostCommandDependencies{*this, uploads_, capture, recording});
  exporter::registerExportCommands(commands_, exports);
  // A recording whose page died is saved with what reached the host.
  pageLossHooks_.add([this](const std::string& label) { uploads_.finishAllOwnedBy(label); });

  QApplication::setWindowIcon(makeAppIcon());
  tray_ = new TrayMenu(
      [this](const QString& owner, const QString& id) {
        // Tray clicks reach the owner window whether or not its page listens for the event.
        events_.sendDirect(owner, "kavio://tray-menu-item", QString::fromStdString(Json{{"id", id.toStdString()}}.dump()));
      },
      this);
  hotkeys_ = makeGlobalHotkeys([this](const std::string& accelerator) {
    // A press is delivered only to the window recorded for its accelerator in hotkeyOwners_, which
    // the shell commands receive; any other press is dropped.
    auto owner = hotkeyOwners_.find(accelerator);
    if (owner == hotkeyOwners_.end()) return;
    events_.sendDirect(owner->second, "kavio://global-shortcut",
                       QString::fromStdString(Json{{"accelerator", accelerator}}.dump()));
  });
  registerShellCommands(commands_, ShellCommandDependencies{events_, *tray_, *hotkeys_, hotkeyOwners_});
  registerWindowOperations(commands_, [this](const QString& label) { return windowByLabel(label); });

  // One named profile for all three windows: local storage and IndexedDB are
  // shared between them and survive restarts.
  profile_ = new QWebEngineProfile(QStringLiteral("kavio"));
  // Storage lives under the data folder and the cache under the cache folder, while cookies are
  // not kept across restarts.
  profile_->setPersistentStoragePath(appDataFolder() + "/webengine");
  profile_->setCachePath(appCacheFolder() + "/webengine");
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  QWebEngineSettings* settings = profile_->settings();
  settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  // This needs the upload receiver created at the top of start, because the handler takes its
  // origin.
  schemeHandler_ = new AppSchemeHandler(appScopeFolders(), uploadReceiver_->origin(), this);
  profile_->installUrlSchemeHandler(kAppScheme, schemeHandler_);

  const QString channelScript = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  const QString bridgeScript = readResource(QStringLiteral(":/kavio/bridge.js"));
  // Both scripts are joined and given to every window. Without either of them the pages could not
  // reach the host, so start fails.
  if (channelScript.isEmpty() || bridgeScript.isEmpty()) return fail("the page bridge scripts are missing from the build");

  // Every window funnels its page's invocations through here, with its own label as the caller.
  auto router = [this](const QString& caller, const QString& command, const Json& args, Reply reply) {
    commands_.invoke(command.toStdString(), args, caller.toStdString(), std::move(reply));
  };
  auto pacedDone = [this](const QString& label, quint64 deliveryId) { events_.pacedEventDone(label, deliveryId); };
  for (const config::WindowConfig& windowConfig : config::kWindows) {
    auto* window =
        new WebWindow(windowConfig, profile_, startUrl(), channelScript + "\n" + bridgeScript, router, pacedDone);
    // A reload clears the window's listeners, so the new page starts with no subscriptions.
    connect(window, &WebWindow::pageReloaded, this, [this](const QString& label) { events_.forgetListeners(label); });
    connect(window, &WebWindow::pageLost, this, [this](const QString& label) {
      pageLossHooks_.pageLost(label.toStdString());
    });
    // The hub knows each window's bridge before that window is shown.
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
  // The task is queued on this object's thread, so it runs later on the UI thread even when called
  // from there, and it is dropped if the shell is destroyed first.
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QtShell::emitEvent(std::string_view event, const nlohmann::json& payload) {
  events_.emitToListeners(QString::fromUtf8(event.data(), qsizetype(event.size())), QString::fromStdString(payload.dump()));
}

void QtShell::emitPacedEventJson(std::string_view event, const std::string& payloadJson,
                                 std::function<void()> consumed) {
  events_.emitPaced(QString::fromUtf8(event.data(), qsizetype(event.size())), QString::fromStdString(payloadJson),
                    std::move(consumed));
}

// This can be called from capture workers, because the hub takes its lock around the listener
// table.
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
    // The message is sent as an event the page listens for, and launch feedback is ended
    // separately because nothing is raised here.
    events_.emitTo(main->label(), QStringLiteral("mirelo://app-command"), QStringLiteral(R"({"command":"show-app"})"));
    endLaunchFeedback(*main, startupId);
    return;
  }
  bringForwardForLaunch(*main, startupId);
}

// Both answers read the upload receiver, so they need start to have run first.
std::string QtShell::uploadEndpointBase() const { return uploadReceiver_->endpointBase(); }
std::string QtShell::uploadSecret() const { return uploadReceiver_->secret(); }

void QtShell::runInBackground(std::function<Result<Json>()> work, Reply reply) {
  // The work runs on the worker thread, and its result is always handed back to the reply on the
  // UI thread through dispatch.
  worker_.post([this, work = std::move(work), reply = std::move(reply)] {
    Result<Json> result = work();
    dispatch([reply, result = std::move(result)] { reply(result); });
  });
}

// Returns nullptr for an unknown label.
WebWindow* QtShell::windowByLabel(const QString& label) const {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second;
}

}  // namespace kavio::shell
