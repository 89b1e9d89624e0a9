#pragma once
// Build-time application configuration: identity and the three windows the
// shell creates at start-up. The front end picks its page by window label.
#include <array>
#include <optional>
#include <string_view>

namespace kavio::config {

inline constexpr std::string_view kProductName = "Kavio";
inline constexpr std::string_view kVersion = "0.2.0";
inline constexpr std::string_view kApplicationId = "com.dovena.mirelo.recorder";
// Also the executable and the X11 class name: the capture service skips any
// window whose class contains "mirelo", so the app never lists itself.
inline constexpr std::string_view kPackageName = "mirelo-recorder-desktop";
inline constexpr std::string_view kDescription = "Kavio App — private desktop screen recorder";

struct Size {
  int width;
  int height;
};

struct WindowConfig {
  std::string_view label;
  std::string_view title;
  Size innerSize;  // logical pixels
  std::optional<Size> minimumSize;
  bool visibleAtStart;
  bool resizable;
  bool decorations;
  bool transparent;
  bool alwaysOnTop;
  bool skipTaskbar;
  bool shadow;
  bool centered;
};

inline constexpr std::array<WindowConfig, 3> kWindows{{
    {"main", "Kavio", {900, 680}, Size{720, 560}, true, true, true, false, false, false, true, false},
    {"control-pill", "Kavio Recording", {440, 104}, std::nullopt, false, false, false, true, true, true, true, true},
    {"bubble-preview", "Kavio Bubble", {176, 176}, std::nullopt, false, false, false, true, true, true, false, false},
}};

}  // namespace kavio::config
