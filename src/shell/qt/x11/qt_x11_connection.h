#pragma once
// Qt's own connection to the X server, which the shell's X11 files use so
// their requests and Qt's stay in order.
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace kavio::shell::x11 {

// Null when the application does not run on the xcb platform plugin.
inline xcb_connection_t* qtX11Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The one `Filter` (a QAbstractNativeEventFilter) of the run, installed on
// first use; it lives as long as the application's event loop.
template <class Filter>
Filter& installedEventFilter() {
  static Filter* filter = [] {
    auto* created = new Filter;
    qApp->installNativeEventFilter(created);
    return created;
  }();
  return *filter;
}

}  // namespace kavio::shell::x11
