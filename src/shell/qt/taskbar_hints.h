#pragma once
// Keeps the floating windows (control pill, bubble) out of task bars, pagers
// and window switchers. Qt has no portable flag for it on X11: Qt::Tool only
// sets the utility window type, which task bars still list.
class QWidget;

namespace kavio::shell {

// Call before the window is mapped (from its show event): the window manager
// reads the state when it takes the window, and forgets it when the window is
// withdrawn, so it is set again on every show.
void keepOutOfTaskbars(const QWidget& window);

}  // namespace kavio::shell
