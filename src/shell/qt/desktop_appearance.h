#pragma once
// The desktop's light or dark preference, for pages that follow it. The web
// engine's own prefers-color-scheme does not follow the Linux desktop.
#include <string>

namespace kavio::shell {

// "dark", "light" or "no-preference". Asks the XDG desktop portal's
// appearance setting (GNOME 42+, KDE Plasma 5.24+); without a portal, a
// GTK_THEME that names the dark variant ("Adwaita:dark") counts as dark.
// Blocks for at most a quarter of a second while the portal answers.
std::string desktopColorScheme();

}  // namespace kavio::shell
