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

}  // namespace kavio::shell
