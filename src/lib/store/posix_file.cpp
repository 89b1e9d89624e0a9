#include "lib/store/posix_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavio::store {
namespace {

Error lastSystemError() { return systemFailure(errno); }

}  // namespace

std::string systemErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

std::string systemErrorText(const std::error_code& error) { return error.message(); }

Error systemFailure(int errorNumber) { return Error{systemErrorText(errorNumber), errorNumber}; }

bool isOutOfSpace(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (isOpen()) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (isOpen()) ::close(descriptor_);
}

Status FileDescriptor::close() {
  // Linux releases the descriptor even when close() fails, so it is never retried.
  const int result = ::close(std::exchange(descriptor_, -1));
  if (result != 0 && errno != EINTR) return lastSystemError();
  return done();
}

Result<FileDescriptor> createNewFile(const std::filesystem::path& path, mode_t mode) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (descriptor < 0) return lastSystemError();
  return FileDescriptor(descriptor);
}

Status writeAllAt(const FileDescriptor& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(file.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return lastSystemError();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return done();
}

Status truncateTo(const FileDescriptor& file, std::uint64_t length) {
  if (::ftruncate(file.get(), static_cast<off_t>(length)) != 0) return lastSystemError();
  return done();
}

Result<std::uint64_t> fileSize(const FileDescriptor& file) {
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return lastSystemError();
  return static_cast<std::uint64_t>(info.st_size);
}

Result<std::string> readRegularFile(const std::filesystem::path& path, std::uint64_t limit, std::string_view what) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer (regular files
  // ignore the flag). O_NOFOLLOW: a link is refused, not followed.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file.isOpen()) {
    if (errno == ELOOP) return fail(std::string(what) + " is a symbolic link, which is not read");
    return lastSystemError();
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return lastSystemError();
  if (!S_ISREG(info.st_mode)) return fail(std::string(what) + " is not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    return fail(std::string(what) + " is larger than " + std::to_string(limit >> 20) + " MiB");
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastSystemError();
    }
    if (count == 0) break;
    // The file may grow while it is read; the limit holds all the same.
    if (text.size() + static_cast<std::size_t>(count) > limit) {
      return fail(std::string(what) + " is larger than " + std::to_string(limit >> 20) + " MiB");
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

Status replaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  // A dot in front keeps the temporary file out of listings; mkostemp creates
  // it with O_EXCL under a name no other writer has, mode 0600.
  const std::string name = path.filename().string();
  std::string temporary = (path.parent_path() / ((name.starts_with('.') ? "" : ".") + name + ".XXXXXX")).string();
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.isOpen()) return lastSystemError();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  Status written = writeAllAt(file, 0, {data, bytes.size()});
  // The rename below makes the new contents the only copy: they reach the
  // disk first, so a power cut never leaves an empty file under the name.
  if (written && ::fsync(file.get()) != 0) written = lastSystemError();
  if (written) written = file.close();
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = lastSystemError();
  if (!written) {
    ::unlink(temporary.c_str());
    return written;
  }
  return syncFolder(path.parent_path());
}

Status syncFolder(const std::filesystem::path& folder) {
  FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.isOpen()) return lastSystemError();
  if (::fsync(directory.get()) != 0 && errno != EINVAL) return lastSystemError();
  return done();
}

Result<bool> tryLockExclusive(const FileDescriptor& file) {
  for (;;) {
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) return lastSystemError();
  }
}

Status renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return done();
  if (errno != EINVAL && errno != ENOSYS) return lastSystemError();
  // The file system cannot rename without replacing: a hard link fails on an
  // existing name just the same, and then the old name is dropped.
  if (::link(from.c_str(), to.c_str()) != 0) return lastSystemError();
  // The file is already in place under its new name; a leftover old name only
  // costs a directory entry, so a failure here is not reported.
  ::unlink(from.c_str());
  return done();
}

Status removeFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) return lastSystemError();
  return done();
}

}  // namespace kavio::store
