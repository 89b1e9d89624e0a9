#pragma once
// The host's command table: the eleven commands the front end has always
// used, plus the four of the binary upload path for large recordings.
#include <string>

#include "lib/core/command_registry.h"
#include "lib/host_services.h"

namespace kavio {

namespace store {
class PendingUploads;
}

// The native capture commands, implemented by the capture service.
class CaptureCommands {
 public:
  virtual ~CaptureCommands() = default;
  virtual Result<Json> listSources(const std::string& kind) = 0;
  virtual Status start(const std::string& sourceId) = 0;
  virtual void stop() = 0;
};

struct HostCommandDependencies {
  HostServices& services;
  store::PendingUploads& uploads;
  CaptureCommands& capture;
};

// Every handler captures `dependencies` by reference: they must outlive the registry.
void registerHostCommands(CommandRegistry& registry, HostCommandDependencies dependencies);

}  // namespace kavio
