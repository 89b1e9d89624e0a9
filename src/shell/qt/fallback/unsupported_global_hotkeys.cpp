// Global hotkeys for a build without a backend for its windowing system:
// every registration fails with a text that says so, and the app runs on.
#include "shell/qt/global_hotkeys.h"

namespace kavio::shell {
namespace {

class UnsupportedGlobalHotkeys final : public GlobalHotkeys {
 public:
  Status registerHotkey(const std::string&) override {
    return fail("global hotkeys are not supported on this windowing system");
  }
  Status unregisterHotkey(const std::string&) override { return done(); }
  void unregisterAll() override {}
  bool isRegistered(const std::string&) const override { return false; }
};

}  // namespace

std::unique_ptr<GlobalHotkeys> makeGlobalHotkeys(GlobalHotkeys::PressHandler) {
  return std::make_unique<UnsupportedGlobalHotkeys>();
}

}  // namespace kavio::shell
