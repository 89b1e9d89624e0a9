#include "lib/store/posix_file.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavio::store {
namespace {

Error lastSystemError() { return fail(systemErrorText(errno)); }

}  // namespace

std::string systemErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

std::string systemErrorText(const std::error_code& error) { return error.message(); }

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
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

Result<std::string> readWholeFile(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isOpen()) return lastSystemError();
  std::string text;
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastSystemError();
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

Status replaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file.isOpen()) return lastSystemError();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  Status written = writeAllAt(file, 0, {data, bytes.size()});
  if (written) written = file.close();
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = lastSystemError();
  if (!written) ::unlink(temporary.c_str());
  return written;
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
