#pragma once
// The shell's own page-callable operations, in the one command table beside
// the host's commands: events between windows, the tray, global shortcuts,
// the system opener and the desktop's colour scheme. Named
// "plugin:<area>|<operation>" as the page bridge calls them. Each acts for
// the window that asked: its listeners, its tray menu, its shortcuts.
#include <QString>
#include <map>
#include <string>

#include "lib/core/command_registry.h"

namespace kavio::shell {

class EventHub;
class GlobalHotkeys;
class TrayMenu;

struct ShellCommandDependencies {
  EventHub& events;
  TrayMenu& tray;
  GlobalHotkeys& hotkeys;
  // Accelerator -> label of the window that registered it: presses go there.
  std::map<std::string, QString>& hotkeyOwners;
};

// Every handler keeps `dependencies` by reference: they must outlive the registry.
void registerShellCommands(CommandRegistry& registry, ShellCommandDependencies dependencies);

}  // namespace kavio::shell
