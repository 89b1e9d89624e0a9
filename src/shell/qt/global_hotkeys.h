#pragma once
// System-wide hotkeys: pressed anywhere on the desktop, delivered to the app.
// One backend per windowing system (x11/x11_global_hotkeys.cpp); without
// one every registration fails (fallback/).
#include <functional>
#include <memory>
#include <string>

#include "lib/core/result.h"

namespace kavio::shell {

class GlobalHotkeys {
 public:
  using PressHandler = std::function<void(const std::string& accelerator)>;
  virtual ~GlobalHotkeys() = default;

  // Accelerators like "CommandOrControl+Shift+R" (modifiers: Control/Ctrl,
  // CommandOrControl/CmdOrCtrl, Shift, Alt, Super/Meta; one key: a letter,
  // a digit, F1–F24, Space). Fails when another program holds the key.
  virtual Status registerHotkey(const std::string& accelerator) = 0;
  virtual Status unregisterHotkey(const std::string& accelerator) = 0;
  virtual void unregisterAll() = 0;
  virtual bool isRegistered(const std::string& accelerator) const = 0;
};

// UI thread only; presses are reported on the UI thread.
std::unique_ptr<GlobalHotkeys> makeGlobalHotkeys(GlobalHotkeys::PressHandler onPress);

}  // namespace kavio::shell
