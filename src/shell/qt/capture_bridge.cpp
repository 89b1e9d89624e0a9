#include "shell/qt/capture_bridge.h"

namespace kavio::shell {

CaptureBridge::CaptureBridge(Shell& shell) : shell_(shell) {}
CaptureBridge::~CaptureBridge() = default;

Result<Json> CaptureBridge::listSources(const std::string&) { return fail("native capture is not available in this build"); }
Status CaptureBridge::start(const std::string&) { return fail("native capture is not available in this build"); }
void CaptureBridge::stop() {}

}  // namespace kavio::shell
