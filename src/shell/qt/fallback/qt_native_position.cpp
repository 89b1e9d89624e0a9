// Window positions as Qt knows them, for a windowing system without a
// backend: no position of its own to offer (callers use Qt's geometry), Qt's
// visibility as the on-screen state, and nothing to hold.
#include <QWidget>

#include "shell/qt/native_position.h"

namespace kavio::shell {

std::optional<QPoint> nativeScreenPosition(const QWidget&) { return std::nullopt; }

bool isOnScreenNow(const QWidget& window) { return window.isVisible(); }

void holdUnmanagedPosition(const QWidget&, std::optional<QPoint>) {}

}  // namespace kavio::shell
