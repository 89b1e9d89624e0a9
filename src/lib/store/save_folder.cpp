#include "lib/store/save_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <sys/stat.h>

#include "lib/store/posix_file.h"
#include "lib/store/utf8.h"
#include "lib/user_dirs.h"

namespace kavio::store {

Status ensureSaveFolder(const std::string& folder) {
  if (folder.empty()) return fail(systemErrorText(ENOENT));
  std::filesystem::path partial;
  for (const auto& part : std::filesystem::path(folder)) {
    partial /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    // EEXIST also covers a parent made at the same moment by someone else;
    // whether the name is a folder is checked once, at the end.
    if (::mkdir(partial.c_str(), S_IRWXU) != 0 && errno != EEXIST) return systemFailure(errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return systemFailure(errno);
  if (!S_ISDIR(info.st_mode)) return systemFailure(ENOTDIR);
  return done();
}

Result<std::string> defaultSaveFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return fail("environment variable not found");
  const std::string_view value(home);
  if (firstInvalidUtf8(value)) return fail("environment variable was not valid unicode: " + quoteEscaped(value));
  return userVideosFolder(std::string(value)) + "/Mirelo";
}

}  // namespace kavio::store
