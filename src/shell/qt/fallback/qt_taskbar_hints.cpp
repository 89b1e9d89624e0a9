// For a windowing system without a backend the floating windows keep only
// what Qt's window flags (Qt::Tool) ask of the task bar.
#include "shell/qt/taskbar_hints.h"

namespace kavio::shell {

void keepOutOfTaskbars(const QWidget&) {}

}  // namespace kavio::shell
