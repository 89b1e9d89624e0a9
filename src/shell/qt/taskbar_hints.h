#pragma once
// Keeps the floating windows (control pill, bubble) out of task bars, pagers
// and window switchers. Qt has no portable flag for it on X11: Qt::Tool only
// sets the utility window type, which task bars still list.
class QWidget;

namespace kavio::shell {

// Call on every show, once as the window is about to be mapped and once just
// after: the manager forgets the state when the window is withdrawn, and Qt
// rewrites the property while mapping it.
void keepOutOfTaskbars(const QWidget& window);

}  // namespace kavio::shell
