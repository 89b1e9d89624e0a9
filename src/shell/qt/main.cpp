// Kavio's host: starts the Qt WebEngine shell with the three windows and
// serves the front end its commands until the user quits.
#include <QApplication>
#include <QWebEngineUrlScheme>
#include <cstdio>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "audio/pulse/pulse_audio_capture.h"
#include "capture/x11/x11_facility.h"
#include "lib/app_config.h"
#include "recording/native_recorder.h"
#include "shell/qt/app_scheme.h"
#include "shell/qt/capture_bridge.h"
#include "shell/qt/qt_shell.h"

namespace {

int runApp(int argc, char** argv) {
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
      {[] { return kavio::capture::makeX11CaptureFacility(); }, &kavio::audio::makePulseAudioCapture},
      [&shellRef](std::function<void()> task) { shellRef.dispatch(std::move(task)); },
      [&shellRef](const kavio::Json& payload) { shellRef.emitEvent(kavio::recording::kNativeRecordingEvent, payload); }});
  // A recording outlives neither the page that drives it nor its reload.
  shell->onPageReloaded([&recording](const QString& label) {
    if (label == QStringLiteral("main")) recording->pageGone();
  });
  auto started = shell->start(*capture, *recording);
  if (!started) {
    std::fprintf(stderr, "mirelo-recorder-desktop: %s\n", started.error().c_str());
    return 101;
  }
  const int exitCode = QApplication::exec();
  // The workers end before the shell they deliver to.
  recording.reset();
  capture.reset();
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
  // Custom schemes must be known before the application object exists.
  kavio::shell::registerAppScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  const int exitCode = runApp(argc, argv);
  return exitCode;
}
