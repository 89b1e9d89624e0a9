#pragma once
// How a recording rescued from an abandoned pending file (the app crashed,
// was killed or quit while recording) is described in the index: the same
// texts the recorder writes for a recording it saved itself.
#include <cstdint>
#include <ctime>
#include <string>

namespace kavio::store {

// "Recovered recording 2026-12-15 14:03", in the machine's local time.
std::string recoveredRecordingName(std::time_t when);

// ISO 8601 in UTC with milliseconds: "2026-12-15T14:03:07.250Z".
std::string isoUtcWithMilliseconds(const std::timespec& when);

// MM:SS, or HH:MM:SS from one hour on; whole seconds, rounded down.
std::string durationText(std::uint64_t milliseconds);

// Mebibytes with one decimal, e.g. "12.5".
std::string sizeMebibytesText(std::uint64_t bytes);

}  // namespace kavio::store
