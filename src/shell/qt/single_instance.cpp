/*
 * Decides whether this process runs the app. It keeps trying to take the instance lock, and while
 * another process holds it, tries to hand the launch to that process through its socket until the
 * patience deadline passes.
 */
#include "shell/qt/single_instance.h"

#include <algorithm>
#include <thread>

#include "shell/qt/launch_handover.h"

namespace kavio::shell {
namespace {

constexpr std::chrono::milliseconds kRetryPause{100};

}  // namespace

InstanceAddress instanceAddressFor(const std::string& dataFolder) {
  return {dataFolder + "/instance.lock", launchSocketPath(dataFolder)};
}

Result<std::optional<InstanceLock>> claimInstance(const InstanceAddress& address, const std::string& startupId,
                                                  std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto lock = InstanceLock::tryAcquire(address.lockPath);
    if (!lock) return fail("cannot take the instance lock " + lock.error());
    if (lock->has_value()) return std::move(lock).value();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Each hand-over waits for the time left, but never less than 100 ms. A failure before the
    // deadline sleeps and retries the lock, which may be free by then.
    auto handed = handLaunchOver(address.socketPath, startupId, std::max(left, kRetryPause));
    if (handed) return std::optional<InstanceLock>();
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail("Kavio is already running but does not answer (" + handed.error() + ")");
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace kavio::shell
