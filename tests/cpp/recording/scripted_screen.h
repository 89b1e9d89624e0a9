#pragma once
// A scripted screen for the recording tests: one monitor and one window whose
// picture, grab speed and existence the test controls, and a log of every
// grab's time.
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "fake_facility.h"
#include "recording/recording_clock.h"

namespace kavio::recording::testing {

inline constexpr std::uint32_t kWindow = 7;

// What the scripted screen shows and how it behaves, shared with every
// facility the engine makes.
struct ScreenScript {
  std::mutex mutex;
  std::optional<WallTime> whiteFrom;  // grey before, white from then on
  std::chrono::milliseconds grabDelay{0};
  std::optional<WallTime> grabbableFrom;  // grabs fail before then, as a minimised window's do
  bool windowGone = false;
  std::optional<capture::PointerImage> pointer;  // over every grab
  std::vector<WallTime> grabs;

  std::vector<WallTime> grabsSince(WallTime from) {
    std::lock_guard lock(mutex);
    std::vector<WallTime> since;
    for (WallTime grab : grabs)
      if (grab >= from) since.push_back(grab);
    return since;
  }
};

class ScriptedFacility final : public capture::CaptureFacility {
 public:
  explicit ScriptedFacility(ScreenScript& script) : script_(script) {}
  Result<std::vector<std::uint32_t>> monitorIds() override { return std::vector<std::uint32_t>{1}; }
  Result<std::string> monitorName(std::uint32_t) override { return std::string("Screen"); }
  Result<capture::ImageView> grabMonitor(std::uint32_t) override { return grab(); }
  Result<std::vector<std::uint32_t>> windowIds() override {
    std::lock_guard lock(script_.mutex);
    if (script_.windowGone) return std::vector<std::uint32_t>{};
    return std::vector<std::uint32_t>{kWindow};
  }
  Result<bool> windowMinimised(std::uint32_t) override { return false; }
  Result<std::string> windowTitle(std::uint32_t) override { return std::string("notes"); }
  Result<std::string> windowApplicationName(std::uint32_t) override { return std::string("Editor"); }
  Result<capture::ImageView> grabWindow(std::uint32_t) override { return grab(); }
  std::optional<capture::PointerImage> pointerOverLastGrab() override {
    std::lock_guard lock(script_.mutex);
    return script_.pointer;
  }

 private:
  Result<capture::ImageView> grab() {
    std::chrono::milliseconds delay;
    bool white;
    {
      std::lock_guard lock(script_.mutex);
      const WallTime now = std::chrono::steady_clock::now();
      if (script_.grabbableFrom && now < *script_.grabbableFrom) return fail("the window is not shown");
      script_.grabs.push_back(now);
      delay = script_.grabDelay;
      white = script_.whiteFrom && now >= *script_.whiteFrom;
    }
    std::this_thread::sleep_for(delay);
    const std::uint8_t level = white ? 255 : 90;
    picture_ = capture::testing::solidImage(320, 180, level, level, level, capture::ChannelOrder::bgra);
    return picture_.view();
  }

  ScreenScript& script_;
  capture::RgbaImage picture_;
};

}  // namespace kavio::recording::testing
