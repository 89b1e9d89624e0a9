#pragma once
// The lock that makes one process the app for one user's data folder (the web
// profile with the preferences, so also the save folder and its index). An
// flock(2) on a file rather than a pid file: the kernel drops it when the
// holder ends, however it ends, so a killed app never blocks the next start,
// and a reused pid can never pass for a holder.
#include <filesystem>
#include <optional>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"

namespace kavio::shell {

class InstanceLock {
 public:
  // The lock when this process took it, nullopt when another process holds
  // it, or the error that kept the file from being opened. Creates the file
  // and its folder when missing.
  static Result<std::optional<InstanceLock>> tryAcquire(const std::filesystem::path& path);

 private:
  explicit InstanceLock(store::FileDescriptor file) : file_(std::move(file)) {}
  // Closed with the process at the latest; close-on-exec, so programs the app
  // starts (a file manager, a browser) never inherit and outlive the lock.
  store::FileDescriptor file_;
};

}  // namespace kavio::shell
