#pragma once
// Where a top-level window's content really is on the screen, asked of the
// windowing system. Qt caches top-level positions from configure events, and
// a reparenting window manager reports those relative to its own frame, so
// the cache can say (0, 0) for a window that sits elsewhere.
#include <QPoint>
#include <optional>

class QWidget;

namespace kavio::shell {

std::optional<QPoint> nativeScreenPosition(const QWidget& window);

// Whether the window system shows the window now (mapped and viewable), as
// opposed to Qt's own visibility, which is set before the window manager
// has acted on the request.
bool isOnScreenNow(const QWidget& window);

// Keeps a window that has just stopped being managed at `target`. Taking a
// window away from the manager unmaps it, and the manager answers by handing
// it back to the root window at its old frame position. That answer can come
// after our own move, so the window is put back to `target` whenever it is
// handed back. `std::nullopt` ends the hold (the window is managed again).
void holdUnmanagedPosition(const QWidget& window, std::optional<QPoint> target);

}  // namespace kavio::shell
