#pragma once
// The few file operations the store needs beyond std::filesystem: creating a
// file that must not exist yet, writing at an offset, reading a whole file,
// replacing a file in one step and renaming without overwriting. POSIX only;
// every failure carries the system's error text (strerror).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

#include "lib/core/result.h"

namespace kavio::store {

std::string systemErrorText(int errorNumber);
std::string systemErrorText(const std::error_code& error);

// Owns one open file descriptor and closes it when dropped.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return descriptor_; }
  bool isOpen() const { return descriptor_ >= 0; }

  // Closes now and reports the error close() gives (network file systems
  // report deferred write errors there). The descriptor is released either way.
  Status close();

 private:
  int descriptor_ = -1;
};

// Creates `path` for writing. Fails when any directory entry of that name
// exists, a dangling symbolic link included, so nothing is ever overwritten.
// `mode` is filtered by the process umask as usual.
Result<FileDescriptor> createNewFile(const std::filesystem::path& path, mode_t mode);

// Writes every byte at `offset`, retrying short writes.
Status writeAllAt(const FileDescriptor& file, std::uint64_t offset, std::span<const std::uint8_t> bytes);

// Cuts the file back to `length` bytes, e.g. to undo a partly failed write.
Status truncateTo(const FileDescriptor& file, std::uint64_t length);

Result<std::uint64_t> fileSize(const FileDescriptor& file);

Result<std::string> readWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so a failed or interrupted write leaves the old contents intact.
Status replaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Moves `from` to `to` on the same file system; fails with "File exists"
// instead of replacing an existing `to`.
Status renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

Status removeFile(const std::filesystem::path& path);

}  // namespace kavio::store
