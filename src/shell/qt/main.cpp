// Kavio's host: starts the Qt WebEngine shell with the three windows and
// serves the front end its commands until the user quits.
#include <QApplication>
#include <QWebEngineUrlScheme>
#include <cstdio>
#include <unistd.h>

#include "lib/app_config.h"
#include "shell/qt/app_scheme.h"
#include "shell/qt/capture_bridge.h"
#include "shell/qt/export_bridge.h"
#include "shell/qt/qt_shell.h"

namespace {

int runApp(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kavio::config::kPackageName.data()));
  QApplication::setApplicationVersion(QString::fromUtf8(kavio::config::kVersion.data()));
  QApplication::setDesktopFileName(QString::fromUtf8(kavio::config::kApplicationId.data()));
  // The floating windows exist hidden from the start; the app ends only through quit_app.
  QApplication::setQuitOnLastWindowClosed(false);

  auto shell = std::make_unique<kavio::shell::QtShell>();
  auto capture = std::make_unique<kavio::shell::CaptureBridge>(*shell);
  auto exports = std::make_unique<kavio::shell::ExportBridge>(*shell);
  auto started = shell->start(*capture, exports->service());
  if (!started) {
    std::fprintf(stderr, "mirelo-recorder-desktop: %s\n", started.error().c_str());
    return 101;
  }
  const int exitCode = QApplication::exec();
  // The capture and export workers end before the shell they deliver to.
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
  // Custom schemes must be known before the application object exists.
  kavio::shell::registerAppScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

  const int exitCode = runApp(argc, argv);
  return exitCode;
}
