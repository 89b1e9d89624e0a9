// Launch activation with Qt's own requests only, for a windowing system
// without a backend: the window is raised and asked for focus, and the
// launcher's busy feedback ends on its own timeout.
#include "shell/qt/launch_activation.h"

namespace kavio::shell {

void bringForwardForLaunch(QWidget& window, const std::string&) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

void endLaunchFeedback(const QWidget&, const std::string&) {}

}  // namespace kavio::shell
