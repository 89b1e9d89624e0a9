#pragma once
#include <QIcon>

namespace kavio::shell {

// The window and tray icon, drawn at start-up so no image file has to ship.
QIcon makeAppIcon();

}  // namespace kavio::shell
