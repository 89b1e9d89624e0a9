#pragma once
// The windowing system's screen and window capture as the shell hands it to
// the capture and recording services. One backend per windowing system
// (x11/x11_screen_capture.cpp); a build without one gets a facility whose
// every call says capture is not supported (fallback/).
#include <memory>

#include "capture/facility.h"

namespace kavio::shell {

// A fresh facility with its own connection; see capture::FacilityFactory.
std::unique_ptr<capture::CaptureFacility> makeScreenCaptureFacility();

}  // namespace kavio::shell
