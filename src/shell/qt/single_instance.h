#pragma once
// One app per user session. The first start takes the instance lock beside
// the web profile it guards and runs; a later start hands its launch to the
// running app (which brings its main window forward) and ends with 0. Two
// apps on one profile would share its storage and write one save folder's
// index from two processes.
#include <chrono>
#include <optional>
#include <string>

#include "lib/core/result.h"
#include "shell/qt/instance_lock.h"

namespace kavio::shell {

struct InstanceAddress {
  std::string lockPath;
  std::string socketPath;
};

// For the app whose web profile lives in `dataFolder`.
InstanceAddress instanceAddressFor(const std::string& dataFolder);

// The lock when this process is to run the app; nullopt when the launch was
// handed to the running app. Keeps trying for `patience` while the lock is
// held but nobody answers yet (an app still starting, or one quitting, whose
// lock is then taken over); an error when that time runs out or the lock file
// cannot be opened.
Result<std::optional<InstanceLock>> claimInstance(const InstanceAddress& address, const std::string& startupId,
                                                  std::chrono::milliseconds patience);

}  // namespace kavio::shell
