#pragma once
// The window capability every page has: queries and the few changes the
// front end makes to the app's own windows (by label). Positions and sizes
// cross the bridge in physical pixels unless a call says "logical".
#include <QString>
#include <functional>

#include "lib/core/command_args.h"

namespace kavio::shell {

class WebWindow;

using WindowLookup = std::function<WebWindow*(const QString& label)>;

// `operation` is the part after "plugin:window|"; args carry "label".
Result<Json> runWindowOperation(const WindowLookup& lookup, const QString& operation, const CommandArgs& args);

}  // namespace kavio::shell
