/*
 * Supplies the shell's screen-capture facility from the X11 capture backend.
 */
#include "capture/x11/x11_facility.h"
#include "shell/qt/screen_capture.h"

namespace kavio::shell {

std::unique_ptr<capture::CaptureFacility> makeScreenCaptureFacility() { return capture::makeX11CaptureFacility(); }

}  // namespace kavio::shell
