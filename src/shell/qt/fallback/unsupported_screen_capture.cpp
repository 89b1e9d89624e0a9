// Screen capture for a build without a backend for its windowing system:
// the app runs, lists nothing and says why a recording cannot start.
#include "shell/qt/screen_capture.h"

namespace kavio::shell {
namespace {

constexpr const char* kUnsupported = "screen capture is not supported on this windowing system";

class UnsupportedCaptureFacility final : public capture::CaptureFacility {
 public:
  Result<std::vector<std::uint32_t>> monitorIds() override { return fail(kUnsupported); }
  Result<std::string> monitorName(std::uint32_t) override { return fail(kUnsupported); }
  Result<capture::ImageView> grabMonitor(std::uint32_t) override { return fail(kUnsupported); }
  Result<std::vector<std::uint32_t>> windowIds() override { return fail(kUnsupported); }
  Result<bool> windowMinimised(std::uint32_t) override { return fail(kUnsupported); }
  Result<std::string> windowTitle(std::uint32_t) override { return fail(kUnsupported); }
  Result<std::string> windowApplicationName(std::uint32_t) override { return fail(kUnsupported); }
  Result<capture::ImageView> grabWindow(std::uint32_t) override { return fail(kUnsupported); }
};

}  // namespace

std::unique_ptr<capture::CaptureFacility> makeScreenCaptureFacility() {
  return std::make_unique<UnsupportedCaptureFacility>();
}

}  // namespace kavio::shell
