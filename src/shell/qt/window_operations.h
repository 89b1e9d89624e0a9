#pragma once
// The window capability every page has: queries and the few changes the
// front end makes to the app's own windows. Each is a command of the one
// command table, named "plugin:window|<operation>", whose "label" argument
// names the window it acts on (a page may act on any of the app's windows:
// the main page parks and brings back the floating ones). Positions and
// sizes cross the bridge in physical pixels unless a call says "logical".
#include <QString>
#include <functional>
#include <string_view>

#include "lib/core/command_registry.h"

namespace kavio::shell {

class WebWindow;

// Null for a label no window has.
using WindowLookup = std::function<WebWindow*(const QString& label)>;

inline constexpr std::string_view kWindowCommandPrefix = "plugin:window|";

// `lookup` is kept by the handlers: what it reaches must outlive the registry.
void registerWindowOperations(CommandRegistry& registry, const WindowLookup& lookup);

}  // namespace kavio::shell
