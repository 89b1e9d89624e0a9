// Kavio's host: starts the Qt WebEngine shell with the three windows and
// serves the front end its commands until the user quits.
#include <QApplication>
#include <QWebEngineUrlScheme>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "audio/pulse/pulse_audio_capture.h"
#include "lib/app_config.h"
#include "recording/native_recorder.h"
#include "shell/qt/app_folders.h"
#include "shell/qt/app_scheme.h"
#include "shell/qt/capture_bridge.h"
#include "shell/qt/export_bridge.h"
#include "shell/qt/launch_handover.h"
#include "shell/qt/qt_shell.h"
#include "shell/qt/screen_capture.h"
#include "shell/qt/single_instance.h"

namespace {

// Long enough for a running app to get from its lock to listening, or to
// finish quitting; a main window blocked longer (a large save) is reported.
constexpr std::chrono::seconds kHandOverPatience{15};

int runApp(int argc, char** argv, const std::string& launchSocket) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kavio::config::kPackageName.data()));
  QApplication::setApplicationVersion(QString::fromUtf8(kavio::config::kVersion.data()));
  QApplication::setDesktopFileName(QString::fromUtf8(kavio::config::kApplicationId.data()));
  // The floating windows exist hidden from the start; the app ends only through quit_app.
  QApplication::setQuitOnLastWindowClosed(false);
  // The host logs nothing; FFmpeg's libraries would write notes to stderr.
  av_log_set_level(AV_LOG_QUIET);

  auto shell = std::make_unique<kavio::shell::QtShell>();
  auto capture = std::make_unique<kavio::shell::CaptureBridge>(*shell);
  kavio::shell::QtShell& shellRef = *shell;
  auto recording = std::make_unique<kavio::recording::NativeRecorder>(kavio::recording::NativeRecorderServices{
      shell->pendingUploads(),
      {[] { return kavio::shell::makeScreenCaptureFacility(); }, &kavio::audio::makePulseAudioCapture},
      [&shellRef](std::function<void()> task) { shellRef.dispatch(std::move(task)); },
      [&shellRef](const kavio::Json& payload) { shellRef.emitEvent(kavio::recording::kNativeRecordingEvent, payload); }});
  // A recording outlives neither the page that drives it nor its reload.
  shell->pageLossHooks().add([&recording](const std::string& label) { recording->pageGone(label); });
  auto exports = std::make_unique<kavio::shell::ExportBridge>(*shell);
  auto started = shell->start(*capture, *recording, exports->service());
  if (!started) {
    std::fprintf(stderr, "mirelo-recorder-desktop: %s\n", started.error().c_str());
    return 101;
  }
  kavio::shell::LaunchServer launches(
      [&shell](const std::string& startupId) { shell->bringMainWindowForward(startupId); }, nullptr);
  // Without it the app still runs; a later start then reports that it gets no answer.
  if (auto listening = launches.listen(launchSocket); !listening) {
    std::fprintf(stderr, "mirelo-recorder-desktop: later starts cannot reach this one: %s\n",
                 listening.error().c_str());
  }
  const int exitCode = QApplication::exec();
  // The workers end before the shell they deliver to.
  recording.reset();
  capture.reset();
  exports.reset();
  shell.reset();
  return exitCode;
  // Leaving this scope destroys the application object, which shuts the web
  // engine down and flushes local storage and IndexedDB to disk.
}

}  // namespace

int main(int argc, char** argv) {
  // Chromium refuses to start its sandbox as root (CI runs as root).
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  // A write past the user's file size limit must fail like a full disk (the
  // store then keeps what it has) rather than end the app mid-recording.
  std::signal(SIGXFSZ, SIG_IGN);
  // Decided before the application object exists, so a start that only hands
  // its launch over never opens the display or the web engine.
  const auto address = kavio::shell::instanceAddressFor(kavio::shell::appDataFolder().toStdString());
  auto instance =
      kavio::shell::claimInstance(address, qEnvironmentVariable("DESKTOP_STARTUP_ID").toStdString(), kHandOverPatience);
  if (!instance) {
    std::fprintf(stderr, "mirelo-recorder-desktop: %s\n", instance.error().c_str());
    return 1;
  }
  if (!instance->has_value()) return 0;

  // Custom schemes must be known before the application object exists.
  kavio::shell::registerAppScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  // `instance` keeps the lock until the app has shut down.
  return runApp(argc, argv, address.socketPath);
}
