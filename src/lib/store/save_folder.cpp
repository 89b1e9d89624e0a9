#include "lib/store/save_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "lib/store/posix_file.h"
#include "lib/store/utf8.h"
#include "lib/user_dirs.h"

namespace kavio::store {

Status ensureSaveFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail(systemErrorText(error));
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
