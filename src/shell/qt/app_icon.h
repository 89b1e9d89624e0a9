#pragma once
#include <QIcon>

namespace kavio::shell {

// What the tray icon tells at a glance: nothing running, recording, paused.
enum class IconLook { idle, recording, paused };

// The window and tray icon, drawn at start-up so no image file has to ship:
// the product's mark, with a red dot while recording and an amber pause
// sign while paused.
QIcon makeAppIcon(IconLook look = IconLook::idle);

}  // namespace kavio::shell
