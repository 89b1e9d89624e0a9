#pragma once
// The few file operations the store needs beyond std::filesystem: creating a
// file that must not exist yet, writing at an offset, reading a small file
// safely, replacing a file in one step, renaming without overwriting and
// advisory locks. POSIX only; every failure carries the system's error text
// (strerror).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <sys/types.h>

#include "lib/core/result.h"

namespace kavio::store {

std::string systemErrorText(int errorNumber);
std::string systemErrorText(const std::error_code& error);
// The failure of a system call that set `errorNumber`: its text and its code.
Error systemFailure(int errorNumber);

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
  // Gives the descriptor up to a new owner (e.g. a QFile) without closing it.
  [[nodiscard]] int release() { return std::exchange(descriptor_, -1); }

  // Closes now and reports the error close() gives (network file systems
  // report deferred write errors there). The descriptor is released either way.
  Status close();

 private:
  int descriptor_ = -1;
};

// Creates `path` for reading and writing. Fails when any directory entry of that name
// exists, a dangling symbolic link included, so nothing is ever overwritten.
// `mode` is filtered by the process umask as usual.
Result<FileDescriptor> createNewFile(const std::filesystem::path& path, mode_t mode);

// Writes every byte at `offset`, retrying short writes.
Status writeAllAt(const FileDescriptor& file, std::uint64_t offset, std::span<const std::uint8_t> bytes);

// Cuts the file back to `length` bytes, e.g. to undo a partly failed write.
Status truncateTo(const FileDescriptor& file, std::uint64_t length);

Result<std::uint64_t> fileSize(const FileDescriptor& file);

// Reads a small file whose name sits in a folder other programs (or users)
// may write to: a symbolic link, a FIFO, a device or anything else that is
// not a regular file is refused at once instead of being followed, waited on
// or read without end, and so is a file larger than `limit` bytes. The texts
// name `what` ("the recordings index").
Result<std::string> readRegularFile(const std::filesystem::path& path, std::uint64_t limit, std::string_view what);

// Writes `bytes` to a fresh temporary file beside `path` (a unique name
// created with O_EXCL, so concurrent writers never share one), flushes it,
// renames it over `path` and flushes the folder, so a failed, interrupted or
// concurrent write leaves either the old or the new contents, whole. The
// file is readable and writable by its owner only.
Status replaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Flushes a folder's entries (creations, renames, removals) to disk.
Status syncFolder(const std::filesystem::path& folder);

// Takes an exclusive advisory lock (flock) on an open file without waiting.
// The lock belongs to the open file description: it holds against every
// other open of the file, in this process (another thread) or another one,
// and ends when the descriptor is closed. False when someone else holds it.
Result<bool> tryLockExclusive(const FileDescriptor& file);

// Whether a write failed because the disk (or the user's quota) is full.
bool isOutOfSpace(int systemError);

// Moves `from` to `to` on the same file system; fails with "File exists"
// instead of replacing an existing `to`.
Status renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

Status removeFile(const std::filesystem::path& path);

}  // namespace kavio::store
