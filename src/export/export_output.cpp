/*
 * Creates the export's output file in the save folder. It is made first as an anonymous O_TMPFILE,
 * or under a random hidden name when the file system refuses that. name() later links the
 * anonymous file into the folder. The destructor removes a named file unless keep() was called.
 * The move constructor marks the moved-from object as kept, so only one object ever removes the
 * file.
 */
#include "export/export_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace kavio::exporter {
namespace {

std::filesystem::path hiddenName(const std::filesystem::path& folder) {
  std::random_device random;
  char suffix[17];
  // Two random 32-bit values, each as 8 hex digits, make 16 characters plus the terminator, which
  // is why the buffer holds 17.
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  return folder / (std::string(".kavio-export-") + suffix + ".webm");
}

}  // namespace

ExportOutput::ExportOutput(std::filesystem::path folder, store::FileDescriptor file, std::filesystem::path path)
    : folder_(std::move(folder)), file_(std::move(file)), path_(std::move(path)) {}

ExportOutput::ExportOutput(ExportOutput&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::move(other.file_)), path_(std::move(other.path_)), kept_(other.kept_) {
  other.kept_ = true;
}

ExportOutput::~ExportOutput() {
  // An anonymous file has an empty path, so there is nothing to unlink here. It stays nameless and
  // unreachable in the folder.
  if (kept_ || path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

Result<ExportOutput> ExportOutput::create(const std::filesystem::path& folder) {
  // Readable by the owner only, like every recording the store keeps.
  const int anonymous = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (anonymous >= 0) return ExportOutput(folder, store::FileDescriptor(anonymous), {});
  // These error codes mean the folder's file system or kernel cannot make O_TMPFILE files, so the
  // hidden-name route is tried. Any other error is reported as a failure.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return fail("Could not create the export's file: " + store::systemErrorText(errno));
  }
  std::filesystem::path path = hiddenName(folder);
  auto file = store::createNewFile(path, S_IRUSR | S_IWUSR);
  if (!file) return fail("Could not create the export's file: " + file.error());
  return ExportOutput(folder, std::move(*file), std::move(path));
}

Result<std::filesystem::path> ExportOutput::name() {
  // A file that already has a name is returned as it is. This covers the fallback path and a
  // repeated call, and it avoids linking twice.
  if (!path_.empty()) return path_;
  std::filesystem::path path = hiddenName(folder_);
  // Linking through /proc needs no privilege, unlike linkat's AT_EMPTY_PATH.
  const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
  // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file itself rather than link
  // the link.
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return fail("Could not save the export's file: " + store::systemErrorText(errno));
  }
  path_ = path;
  return path;
}

}  // namespace kavio::exporter
