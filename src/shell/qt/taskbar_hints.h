#pragma once
// Keeps the floating windows (control pill, bubble) out of task bars, pagers
// and window switchers. Qt has no portable flag for it on X11: Qt::Tool only
// sets the utility window type, which task bars still list.
class QWidget;

namespace kavio::shell {

// Call from the window's show event, before it is mapped: the state is set
// on the window and asked of the manager again whenever the window is mapped
// (the manager forgets it when the window is withdrawn, and Qt rewrites the
// property while mapping).
void keepOutOfTaskbars(const QWidget& window);

}  // namespace kavio::shell
