#pragma once
// Brings a window to the user for a launch they just made (the app started
// again from the menu, a hotkey or a terminal) and ends the launcher's busy
// feedback for it. One backend per windowing system
// (x11/x11_launch_activation.cpp; fallback/ uses Qt alone). UI thread only.
#include <QWidget>
#include <string>

namespace kavio::shell {

// `startupId` is the launcher's startup-notification id, empty when the
// launch came without one (a terminal).
void bringForwardForLaunch(QWidget& window, const std::string& startupId);

// Only ends the busy feedback, for a launch whose window is brought forward
// another way. `sender` is any window of the app.
void endLaunchFeedback(const QWidget& sender, const std::string& startupId);

}  // namespace kavio::shell
