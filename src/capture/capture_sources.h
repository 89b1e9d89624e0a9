#pragma once
// The capture targets offered to the recorder page, and the lookup of one
// target's current picture from its "display:N" / "window:N" identifier.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "capture/facility.h"
#include "lib/core/result.h"

namespace kavio::capture {

inline constexpr std::size_t kMaxListedWindows = 32;

// `kind` is "screen" (monitors), "window" or "tab" (browser windows only).
// Returns an array of {id, name, kind, thumbnail} objects, keys inserted in
// that order; fails with "unknownCaptureKind" or the facility's listing error.
// Grabs and encodes one thumbnail per source, synchronously.
Result<nlohmann::json> listCaptureSources(CaptureFacility& facility, std::string_view kind);

// The number after the first colon: decimal, optional leading '+', 32 bits.
struct SourceId {
  std::string prefix;
  std::uint32_t number = 0;
};
Result<SourceId> parseSourceId(std::string_view sourceId);

// The current picture of the monitor ("display" prefix) or window (any other
// prefix); enumerates afresh, so a source that vanished is noticed at once.
// The view lives until the facility's next grab.
Result<ImageView> captureSourceImage(CaptureFacility& facility, std::string_view sourceId);

}  // namespace kavio::capture
