/*
 * Takes the per-user instance lock: creates the folder and the lock file, then tries an exclusive
 * flock without blocking.
 */
#include "shell/qt/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>

namespace kavio::shell {

Result<std::optional<InstanceLock>> InstanceLock::tryAcquire(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return fail(path.parent_path().string() + ": " + store::systemErrorText(error));
  // O_NOFOLLOW makes the open fail when a symlink sits at the path, and mode 0600 gives access to
  // the user alone.
  store::FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file.isOpen()) return fail(path.string() + ": " + store::systemErrorText(errno));
  int locked;
  // A signal that interrupts flock only means another try.
  do {
    locked = ::flock(file.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return std::optional<InstanceLock>(InstanceLock(std::move(file)));
  // EWOULDBLOCK means another process holds the lock, which is an answer and not an error.
  if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
  return fail(path.string() + ": " + store::systemErrorText(errno));
}

}  // namespace kavio::shell
