#pragma once
// The X11 capture backend's one entry point. Free of X headers so the shell
// can include it.
//
// The main file of src/capture/x11/: includes src/capture/, src/lib/ and
// XCB; never Qt.
#include <memory>

#include "capture/facility.h"

namespace kavio::capture {

// Connects to `display` (nullptr: $DISPLAY). Always returns a facility: when
// the display cannot be opened every operation fails with a text that says
// so; a missing RandR, MIT-SHM or Composite extension degrades to the whole
// screen as one monitor, to plain GetImage, or to the window's area of the
// screen respectively. Never throws.
std::unique_ptr<CaptureFacility> makeX11CaptureFacility(const char* display = nullptr);

}  // namespace kavio::capture
