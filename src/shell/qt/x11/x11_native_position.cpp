/*
 * Reads and pins the on-screen position of top-level windows on X11 through Qt's XCB connection.
 * nativeScreenPosition translates the window's origin into root-window coordinates, and
 * isOnScreenNow asks the server whether the window is viewable. holdUnmanagedPosition records a
 * target in a single installed PositionHolder filter and moves the window at once. After that,
 * whenever the window is handed back to the root window at another position, the filter moves it
 * to the target again. Passing nullopt removes the window from the filter.
 */
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QWidget>
#include <map>
#include <xcb/xcb.h>

#include "shell/qt/native_position.h"
#include "shell/qt/x11/qt_x11_connection.h"
#include "shell/qt/x11/xcb_requests.h"

namespace kavio::shell {
namespace {

using x11::qtX11Connection;
using x11::rootWindow;
using x11::XcbReply;

void configurePosition(xcb_connection_t* connection, xcb_window_t window, QPoint target) {
  // Each coordinate goes through int32_t, so a negative position such as -20 keeps its bits in the
  // unsigned value list.
  const uint32_t values[] = {uint32_t(int32_t(target.x())), uint32_t(int32_t(target.y()))};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(connection);
}

// Watches the reparent events of held windows. Qt selects structure events
// on every top-level, so the hand-back to the root window reaches us here.
class PositionHolder final : public QAbstractNativeEventFilter {
 public:
  void hold(xcb_window_t window, QPoint target) { targets_[window] = target; }
  void release(xcb_window_t window) { targets_.erase(window); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (targets_.empty() || type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events delivered through SendEvent, and masking it lets synthetic reparent
    // notices count too.
    if ((event->response_type & 0x7f) != XCB_REPARENT_NOTIFY) return false;
    auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
    const auto held = targets_.find(reparent->window);
    xcb_connection_t* connection = qtX11Connection();
    // Only a reparent onto the root window of a held window is acted on. Reparents into a manager
    // frame, and windows that are not held, pass through untouched.
    if (held == targets_.end() || !connection || reparent->parent != rootWindow(connection)) return false;
    if (reparent->x != held->second.x() || reparent->y != held->second.y()) {
      configurePosition(connection, reparent->window, held->second);
    }
    return false;  // Qt still sees the event
  }

 private:
  std::map<xcb_window_t, QPoint> targets_;
};

}  // namespace

std::optional<QPoint> nativeScreenPosition(const QWidget& window) {
  xcb_connection_t* connection = qtX11Connection();
  if (!connection || !window.isVisible()) return std::nullopt;
  auto cookie = xcb_translate_coordinates(connection, xcb_window_t(window.winId()), rootWindow(connection), 0, 0);
  XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(connection, cookie, nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->dst_x, reply->dst_y);
}

bool isOnScreenNow(const QWidget& window) {
  xcb_connection_t* connection = qtX11Connection();
  if (!connection || !window.isVisible()) return false;
  XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, xcb_window_t(window.winId())), nullptr));
  // A failed reply, as for a window that is gone, counts as off screen. Only VIEWABLE passes, so a
  // mapped window whose ancestor is unmapped also counts as off screen.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void holdUnmanagedPosition(const QWidget& window, std::optional<QPoint> target) {
  xcb_connection_t* connection = qtX11Connection();
  // winId() on a widget without a native window would create one, so such widgets are left alone.
  if (!connection || !window.testAttribute(Qt::WA_WState_Created)) return;
  const auto native = xcb_window_t(window.winId());
  if (!target) {
    x11::installedEventFilter<PositionHolder>().release(native);
    return;
  }
  x11::installedEventFilter<PositionHolder>().hold(native, *target);
  // Qt may believe the window is already there and skip the request.
  configurePosition(connection, native, *target);
}

}  // namespace kavio::shell
