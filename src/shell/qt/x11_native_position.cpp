/*
 * Reports a widget's on-screen position on X11 by translating its native window's origin into
 * root-window coordinates over Qt's XCB connection. The result is nullopt when Qt is not on X11,
 * when the widget is hidden, or when the server gives no reply.
 */
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "shell/qt/native_position.h"

namespace kavio::shell {
namespace {

struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};

}  // namespace

std::optional<QPoint> nativeScreenPosition(const QWidget& window) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !window.isVisible()) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  auto cookie = xcb_translate_coordinates(connection, xcb_window_t(window.winId()), root, 0, 0);
  std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> reply(
      xcb_translate_coordinates_reply(connection, cookie, nullptr));
  if (!reply) return std::nullopt;
  return QPoint(reply->dst_x, reply->dst_y);
}

}  // namespace kavio::shell
