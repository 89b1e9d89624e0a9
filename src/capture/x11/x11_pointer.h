#pragma once
// The mouse pointer for recordings. Screen grabs never contain it (the
// server draws it apart from every window), so its picture and place come
// from XFixes and are laid over the frame by the recording.
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

#include "capture/facility.h"

namespace kavio::capture::x11 {

// A grabbed area in root-window coordinates.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class PointerReader {
 public:
  // XFixes must have been offered by the server (see supported()).
  explicit PointerReader(xcb_connection_t* connection) : connection_(connection) {}

  // Asks for the XFixes version this reader needs; false when the server
  // has no XFixes, and the recording then goes on without a pointer.
  static bool supported(xcb_connection_t* connection);

  // The pointer when its hot spot lies inside `area`.
  std::optional<PointerImage> over(const ScreenArea& area);

 private:
  xcb_connection_t* connection_;
  // The last picture, converted once per cursor change.
  std::uint32_t serial_ = 0;
  RgbaImage picture_;
};

}  // namespace kavio::capture::x11
