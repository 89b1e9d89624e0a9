/*
 * Builds the texts that describe a recovered recording in the index: a local-time name, a UTC
 * timestamp with milliseconds, a duration and a size, each formatted with strftime or snprintf
 * into a fixed buffer.
 */
#include "lib/store/recovered_recording.h"

#include <cstdio>

namespace kavio::store {

std::string recoveredRecordingName(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return std::string("Recovered recording ") + text;
}

std::string isoUtcWithMilliseconds(const std::timespec& when) {
  std::tm utc{};
  ::gmtime_r(&when.tv_sec, &utc);
  char seconds[32];
  std::strftime(seconds, sizeof seconds, "%Y-%m-%dT%H:%M:%S", &utc);
  char text[48];
  // tv_nsec divided by a million gives milliseconds from 0 to 999; e.g. 250,000,000 ns prints as
  // ".250".
  std::snprintf(text, sizeof text, "%s.%03ldZ", seconds, when.tv_nsec / 1'000'000);
  return text;
}

std::string durationText(std::uint64_t milliseconds) {
  // Whole seconds, rounded down; e.g. 3,725,400 ms gives 3725 s, which is 1 hour, 2 minutes and 5
  // seconds, printed "01:02:05".
  const std::uint64_t total = milliseconds / 1000;
  const auto hours = static_cast<unsigned long long>(total / 3600);
  const auto minutes = static_cast<unsigned long long>(total % 3600 / 60);
  const auto seconds = static_cast<unsigned long long>(total % 60);
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%02llu:%02llu", minutes, seconds);
  }
  return text;
}

std::string sizeMebibytesText(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

}  // namespace kavio::store
