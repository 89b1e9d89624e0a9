#include "shell/qt/launch_activation.h"
#include "shell/qt/x11/qt_x11_connection.h"
#include "shell/qt/x11/x11_startup_notification.h"
#include "shell/qt/x11/xcb_requests.h"

namespace kavio::shell {

using x11::qtX11Connection;
using x11::rootWindow;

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
  xcb_connection_t* connection = qtX11Connection();
  const auto time = launchTimestamp(startupId);
  if (connection && time && alreadyMapped) {
    requestActivation(connection, rootWindow(connection), xcb_window_t(window.winId()), *time);
  }
  endLaunchFeedback(window, startupId);
}

void endLaunchFeedback(const QWidget& sender, const std::string& startupId) {
  xcb_connection_t* connection = qtX11Connection();
  if (!connection || startupId.empty()) return;
  sendStartupMessage(connection, rootWindow(connection), xcb_window_t(sender.winId()), startupRemoveMessage(startupId));
}

}  // namespace kavio::shell
