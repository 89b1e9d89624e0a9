#include <QGuiApplication>

#include "shell/qt/launch_activation.h"
#include "shell/qt/x11_startup_notification.h"

namespace kavio::shell {
namespace {

xcb_connection_t* connectionOrNull() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

void bringForwardForLaunch(QWidget& window, const std::string& startupId) {
  const bool alreadyMapped = window.isVisible() && !window.isMinimized();
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
  // Qt asks with the time of the last X event it saw, which may be older than
  // the user's click on the launcher, and managers that prevent focus stealing
  // then refuse; the launch's own time is the one they accept. A window mapped
  // only now is activated by Qt once the manager has mapped it.
  xcb_connection_t* connection = connectionOrNull();
  const auto time = launchTimestamp(startupId);
  if (connection && time && alreadyMapped) {
    requestActivation(connection, rootOf(connection), xcb_window_t(window.winId()), *time);
  }
  endLaunchFeedback(window, startupId);
}

void endLaunchFeedback(const QWidget& sender, const std::string& startupId) {
  xcb_connection_t* connection = connectionOrNull();
  if (!connection || startupId.empty()) return;
  sendStartupMessage(connection, rootOf(connection), xcb_window_t(sender.winId()), startupRemoveMessage(startupId));
}

}  // namespace kavio::shell
