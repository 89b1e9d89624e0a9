#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>
#include <xcb/xcb.h>

#include "shell/qt/taskbar_hints.h"
#include "shell/qt/x11/qt_x11_connection.h"
#include "shell/qt/x11/xcb_requests.h"

namespace kavio::shell {
namespace {

using x11::internAtom;
using x11::qtX11Connection;
using x11::rootWindow;
using x11::XcbReply;

// Asks the manager, as a pager would, to keep a mapped window off task bars
// and pagers. Qt rewrites _NET_WM_STATE while it maps a window, and a manager
// that has taken the window only listens to such requests.
void requestSkipState(xcb_connection_t* connection, xcb_window_t native) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = native;
  request.type = internAtom(connection, "_NET_WM_STATE");
  request.data.data32[0] = 1;  // _NET_WM_STATE_ADD
  request.data.data32[1] = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  request.data.data32[2] = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
  request.data.data32[3] = 1;  // from an application
  xcb_send_event(connection, 0, rootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

// Sends the request each time one of the kept-out windows is mapped: only
// then does the manager hold it. Qt selects structure events on every
// top-level, so the map notifications reach the application.
class MapWatcher final : public QAbstractNativeEventFilter {
 public:
  void watch(xcb_window_t window) { windows_.insert(window); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
    xcb_connection_t* connection = qtX11Connection();
    if (connection && windows_.count(mapped->window)) requestSkipState(connection, mapped->window);
    return false;  // Qt still sees the event
  }

 private:
  std::set<xcb_window_t> windows_;
};

}  // namespace

void keepOutOfTaskbars(const QWidget& window) {
  xcb_connection_t* connection = qtX11Connection();
  if (!connection || !window.testAttribute(Qt::WA_WState_Created)) return;
  const auto native = xcb_window_t(window.winId());
  const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
  if (state == XCB_NONE) return;

  // Keep whatever Qt or the manager put there (above, fullscreen), add ours.
  std::vector<xcb_atom_t> atoms;
  XcbReply<xcb_get_property_reply_t> current(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, native, state, XCB_ATOM_ATOM, 0, 64), nullptr));
  if (current && current->format == 32) {
    const auto* words = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
    atoms.assign(words, words + xcb_get_property_value_length(current.get()) / 4);
  }
  const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
  for (const xcb_atom_t wanted : {skipTaskbar, skipPager}) {
    if (wanted != XCB_NONE && std::find(atoms.begin(), atoms.end(), wanted) == atoms.end()) atoms.push_back(wanted);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());

  x11::installedEventFilter<MapWatcher>().watch(native);
  xcb_flush(connection);
}

}  // namespace kavio::shell
