// The shell's and the windows' operations answered by the one command table:
// each acts for the window that asked, and a call the table cannot serve
// gets an error that names what is wrong.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "invoke_support.h"
#include "shell/qt/bridge_object.h"
#include "shell/qt/event_hub.h"
#include "shell/qt/global_hotkeys.h"
#include "shell/qt/shell_commands.h"
#include "shell/qt/tray_menu.h"
#include "shell/qt/window_operations.h"

namespace kavio::shell {
namespace {

using test_support::invokeNow;

// Accelerators listed in `taken` are refused with an error naming them; the check comes before the
// insert, so a refused one is never recorded. Unregistering an accelerator that is not held still
// succeeds.
class FakeHotkeys final : public GlobalHotkeys {
 public:
  Status registerHotkey(const std::string& accelerator) override {
    if (taken.contains(accelerator)) return fail("hotkey " + accelerator + " is already taken by another program");
    registered.insert(accelerator);
    return done();
  }
  Status unregisterHotkey(const std::string& accelerator) override {
    registered.erase(accelerator);
    return done();
  }
  void unregisterAll() override { registered.clear(); }
  bool isRegistered(const std::string& accelerator) const override { return registered.contains(accelerator); }

  std::set<std::string> registered;
  std::set<std::string> taken;
};

// Two windows' page bridges, recording the events each page is sent.
struct ShellFixture {
  ShellFixture() {
    for (const char* label : {"main", "control-pill"}) {
      // The unique_ptr vector owns each bridge while the hub only gets the raw pointer. `bridges`
      // is declared before `events`, so the bridges are destroyed after the hub.
      auto* bridge = new BridgeObject(label, {}, {}, nullptr);
      bridges.emplace_back(bridge);
      // Only event names are recorded, one list per window label, and the payload is ignored.
      QObject::connect(bridge, &BridgeObject::eventArrived, [this, label](const QString& event, const QString&) {
        received[label].push_back(event.toStdString());
      });
      events.addWindow(label, bridge);
    }
    registerShellCommands(registry, ShellCommandDependencies{events, tray, hotkeys, hotkeyOwners});
    // Every window lookup records the label it was asked for and finds no window. A valid-looking
    // label therefore still ends in "no window", and the list shows which calls got as far as the
    // lookup.
    registerWindowOperations(registry, [this](const QString& label) -> WebWindow* {
      windowsAskedFor.push_back(label.toStdString());
      return nullptr;
    });
  }

  std::vector<std::unique_ptr<BridgeObject>> bridges;
  std::map<std::string, std::vector<std::string>> received;
  EventHub events;
  TrayMenu tray{[](const QString&, const QString&) {}, nullptr};
  FakeHotkeys hotkeys;
  std::map<std::string, QString> hotkeyOwners;
  std::vector<std::string> windowsAskedFor;
  CommandRegistry registry;
};

// Every case is invoked as if from "control-pill". The call must fail, and its error must contain
// the case's fragment.
TEST(ShellCommandsTest, CallsTheTableCannotServeAreRefusedWithTheReason) {
  ShellFixture shell;
  struct Case {
    const char* command;
    Json args;
    const char* error;
  };
  const std::vector<Case> cases{
      {"plugin:window|close", {{"label", "main"}}, "unknown command `plugin:window|close`"},
      {"plugin:window|show", {{"label", "no-such-window"}}, "no window with label `no-such-window`"},
      {"plugin:window|set_position", {{"x", 1}, {"y", 2}}, "`label`"},
      // Answered later on success, so kept apart from the table of immediate operations.
      {"plugin:window|hide_once_shown", {{"label", "main"}}, "`shown`"},
      {"plugin:window|hide_once_shown", {{"label", "no-such-window"}, {"shown", "main"}}, "no window with label `no-such-window`"},
      {"plugin:event|listen", Json::object(), "`event`"},
      {"plugin:event|emit_to", {{"target", ""}, {"event", "mirelo://x"}, {"payload", nullptr}}, "`target`"},
      {"plugin:shortcut|register", {{"accelerator", 7}}, "`accelerator`"},
      {"plugin:opener|open_url", {{"url", "file:///etc/passwd"}}, "only http"},
      {"plugin:unknown|anything", Json::object(), "unknown command"},
  };
  for (const Case& c : cases) {
    auto answer = invokeNow(shell.registry, c.command, c.args, "control-pill");
    ASSERT_FALSE(answer.ok()) << c.command;
    EXPECT_NE(answer.error().find(c.error), std::string::npos) << c.command << ": " << answer.error();
  }
  // Only the `show` case and the second `hide_once_shown` case pass their argument checks and
  // reach the lookup. The unknown `close` command and the other cases, whose arguments are missing
  // or bad, are refused before any window is asked for.
  EXPECT_EQ(shell.windowsAskedFor, (std::vector<std::string>{"no-such-window", "no-such-window"}));
}

// Only "control-pill" listens. The broadcast `emit` reaches it, while the `emit_to` aimed at
// "main" delivers nothing, since "main" never listened. After `unlisten`, a further `emit` adds
// nothing.
TEST(ShellCommandsTest, EventsReachTheWindowsThatListenedThemselves) {
  ShellFixture shell;
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:event|listen", {{"event", "mirelo://status"}}, "control-pill").ok());
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:event|emit", {{"event", "mirelo://status"}, {"payload", 1}}).ok());
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:event|emit_to",
                        {{"target", "main"}, {"event", "mirelo://status"}, {"payload", 2}}, "control-pill")
                  .ok());
  EXPECT_EQ(shell.received["control-pill"], std::vector<std::string>{"mirelo://status"});
  EXPECT_TRUE(shell.received["main"].empty());

  ASSERT_TRUE(invokeNow(shell.registry, "plugin:event|unlisten", {{"event", "mirelo://status"}}, "control-pill").ok());
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:event|emit", {{"event", "mirelo://status"}, {"payload", 3}}).ok());
  EXPECT_EQ(shell.received["control-pill"].size(), 1u);
}

// A successful register records the calling window as owner, and a refused one leaves no owner
// entry.
TEST(ShellCommandsTest, AHotkeyBelongsToTheWindowThatRegisteredIt) {
  ShellFixture shell;
  shell.hotkeys.taken.insert("Alt+F4");
  const Json recordKey{{"accelerator", "CommandOrControl+Shift+R"}};
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:shortcut|register", recordKey, "control-pill").ok());
  EXPECT_EQ(shell.hotkeyOwners.at("CommandOrControl+Shift+R"), "control-pill");
  EXPECT_EQ(*invokeNow(shell.registry, "plugin:shortcut|is_registered", recordKey), Json(true));

  auto refused = invokeNow(shell.registry, "plugin:shortcut|register", {{"accelerator", "Alt+F4"}}, "main");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("already taken"), std::string::npos);
  EXPECT_FALSE(shell.hotkeyOwners.contains("Alt+F4"));

  // The unregister comes from "main", not the owner, yet it succeeds, empties the owner map and
  // releases the key.
  ASSERT_TRUE(invokeNow(shell.registry, "plugin:shortcut|unregister", recordKey, "main").ok());
  EXPECT_TRUE(shell.hotkeyOwners.empty());
  EXPECT_FALSE(shell.hotkeys.isRegistered("CommandOrControl+Shift+R"));
}

}  // namespace
}  // namespace kavio::shell
