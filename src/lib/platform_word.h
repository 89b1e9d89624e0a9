#pragma once
// The operating-system word `get_platform` answers; the front end picks its
// platform-dependent texts by it.
#include <string_view>

namespace kavio {

#if defined(__linux__)
inline constexpr std::string_view kPlatformWord = "linux";
#elif defined(_WIN32)
inline constexpr std::string_view kPlatformWord = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view kPlatformWord = "macos";
#else
#error "Unsupported platform: add its word and its shell and capture backends."
#endif

}  // namespace kavio
