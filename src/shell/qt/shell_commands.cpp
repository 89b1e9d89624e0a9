/*
 * Registers the shell's page-callable handlers in the command table: event subscription and
 * emission through the event hub, tray set and remove, global shortcuts with their owning windows,
 * the three system-opener calls and the colour scheme query. Each handler reads its arguments
 * through CommandArgs and returns any argument error unchanged. Otherwise it answers JSON null or
 * a value. Handlers capture the hub, tray, hotkeys and owner map by reference, so those objects
 * must stay alive as long as the registry can call them.
 */
#include "shell/qt/shell_commands.h"

#include <tuple>

#include "shell/qt/desktop_appearance.h"
#include "shell/qt/event_hub.h"
#include "shell/qt/global_hotkeys.h"
#include "shell/qt/opener.h"
#include "shell/qt/tray_menu.h"

namespace kavio::shell {
namespace {

// Turns a Status into a command result: its error on failure, JSON null on success, for operations
// that have nothing to return.
Result<Json> nullOr(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

// Reads a string argument as a QString; whatever error args.string reports is passed through
// unchanged.
Result<QString> text(const CommandArgs& args, std::string_view key) {
  auto value = args.string(key);
  if (!value) return std::move(value).takeError();
  return QString::fromStdString(*value);
}

void registerEvents(CommandRegistry& registry, EventHub& events) {
  // Builds the listen and unlisten handlers from one body; the captured flag picks the hub call,
  // and the subscription is keyed by the calling window.
  auto subscription = [&events](bool listen) {
    return [&events, listen](const CommandArgs& args) -> Result<Json> {
      auto event = text(args, "event");
      if (!event) return std::move(event).takeError();
      const QString caller = QString::fromStdString(args.caller());
      listen ? events.listen(caller, *event) : events.unlisten(caller, *event);
      return Json(nullptr);
    };
  };
  registry.add("plugin:event|listen", subscription(true));
  registry.add("plugin:event|unlisten", subscription(false));

  // `target` empty: every listening window.
  auto send = [&events](const CommandArgs& args, const QString& target) -> Result<Json> {
    auto event = text(args, "event");
    if (!event) return std::move(event).takeError();
    // The payload may be any JSON value; it is serialised once here and handed to the hub as text.
    auto payload = args.value("payload");
    if (!payload) return std::move(payload).takeError();
    const QString payloadJson = QString::fromStdString(payload->dump());
    target.isEmpty() ? events.emitToListeners(*event, payloadJson) : events.emitTo(target, *event, payloadJson);
    return Json(nullptr);
  };
  // emit broadcasts by passing an empty target to send.
  registry.add("plugin:event|emit", [send](const CommandArgs& args) { return send(args, QString()); });
  registry.add("plugin:event|emit_to", [send](const CommandArgs& args) -> Result<Json> {
    auto target = text(args, "target");
    if (!target) return std::move(target).takeError();
    // An empty target is refused here, because send would otherwise treat it as a broadcast to
    // every listener.
    if (target->isEmpty()) return args.argumentError("target", "expected a window label");
    return send(args, *target);
  });
}

void registerTray(CommandRegistry& registry, TrayMenu& tray) {
  // The calling window becomes the menu's owner, so item clicks are reported back to it.
  registry.add("plugin:tray|set",
               [&tray](const CommandArgs& args) { return tray.set(QString::fromStdString(args.caller()), args); });
  registry.add("plugin:tray|remove", [&tray](const CommandArgs&) { return tray.remove(); });
}

void registerShortcuts(CommandRegistry& registry, GlobalHotkeys& hotkeys, std::map<std::string, QString>& owners) {
  registry.add("plugin:shortcut|register", [&hotkeys, &owners](const CommandArgs& args) -> Result<Json> {
    auto accelerator = args.string("accelerator");
    if (!accelerator) return std::move(accelerator).takeError();
    auto registered = hotkeys.registerHotkey(*accelerator);
    // The owner is recorded only when registration succeeds; if the same accelerator is registered
    // again successfully, the later caller becomes its owner.
    if (registered) owners[*accelerator] = QString::fromStdString(args.caller());
    return nullOr(registered);
  });
  registry.add("plugin:shortcut|unregister", [&hotkeys, &owners](const CommandArgs& args) -> Result<Json> {
    auto accelerator = args.string("accelerator");
    if (!accelerator) return std::move(accelerator).takeError();
    // The owner entry is dropped before the hotkey layer is asked, so it is gone even when
    // unregistering fails.
    owners.erase(*accelerator);
    return nullOr(hotkeys.unregisterHotkey(*accelerator));
  });
  registry.add("plugin:shortcut|unregister_all", [&hotkeys, &owners](const CommandArgs&) -> Result<Json> {
    hotkeys.unregisterAll();
    owners.clear();
    return Json(nullptr);
  });
  // Answers from the hotkey layer alone; the owner map is not consulted.
  registry.add("plugin:shortcut|is_registered", [&hotkeys](const CommandArgs& args) -> Result<Json> {
    auto accelerator = args.string("accelerator");
    if (!accelerator) return std::move(accelerator).takeError();
    return Json(hotkeys.isRegistered(*accelerator));
  });
}

void registerOpener(CommandRegistry& registry) {
  using Open = Status (*)(const QString&);
  // Each tuple holds the command name, the argument key it reads and the opener; the Open cast
  // gives the three functions one pointer type, so the initializer list deduces a single tuple
  // type.
  for (auto [name, key, open] : {std::tuple{"plugin:opener|open_url", "url", Open(&openUrlInSystem)},
                                 std::tuple{"plugin:opener|open_path", "path", Open(&openFolderInSystem)},
                                 std::tuple{"plugin:opener|reveal_item_in_dir", "path", Open(&revealFileInSystem)}}) {
    // key and open are captured by value because the structured bindings end with each loop
    // iteration.
    registry.add(name, [key, open](const CommandArgs& args) -> Result<Json> {
      auto target = text(args, key);
      if (!target) return std::move(target).takeError();
      return nullOr(open(*target));
    });
  }
}

}  // namespace

// dependencies is passed by value but holds only references, so every handler refers to the
// caller's objects.
void registerShellCommands(CommandRegistry& registry, ShellCommandDependencies dependencies) {
  registerEvents(registry, dependencies.events);
  registerTray(registry, dependencies.tray);
  registerShortcuts(registry, dependencies.hotkeys, dependencies.hotkeyOwners);
  registerOpener(registry);
  // The desktop colour scheme is asked for on every call; nothing is cached here.
  registry.add("plugin:appearance|color_scheme",
               [](const CommandArgs&) -> Result<Json> { return Json(desktopColorScheme()); });
}

}  // namespace kavio::shell
