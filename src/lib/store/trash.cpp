#include "lib/store/trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "lib/store/posix_file.h"

namespace kavio::store {
namespace {

namespace fs = std::filesystem;

std::optional<struct stat> statOf(const fs::path& path, bool followLinks = true) {
  struct stat info {};
  const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (result != 0) return std::nullopt;
  return info;
}

// The top directory of the file system that holds `path`: the last parent
// on the same device.
fs::path mountPointOf(const fs::path& path) {
  const auto device = statOf(path);
  fs::path current = path.parent_path();
  for (;;) {
    const fs::path parent = current.parent_path();
    const auto parentInfo = statOf(parent);
    if (parent == current || !parentInfo || !device || parentInfo->st_dev != device->st_dev) return current;
    current = parent;
  }
}

std::optional<dev_t> deviceOf(fs::path path) {
  for (;;) {
    if (const auto info = statOf(path)) return info->st_dev;
    if (path == path.parent_path() || path.empty()) return std::nullopt;
    path = path.parent_path();
  }
}

Status makePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(systemErrorText(error));
  const auto info = statOf(folder, false);
  if (!info || !S_ISDIR(info->st_mode)) return fail(folder.string() + " is not a folder");
  return done();
}

// A trash directory with its two subfolders, made when missing.
Status prepareTrash(const fs::path& trash) {
  for (const char* sub : {"files", "info"}) {
    Status made = makePrivateFolder(trash / sub);
    if (!made) return made;
  }
  ::chmod(trash.c_str(), 0700);
  return done();
}

// The Trash for a file on the file system whose top is `top`: the
// administrator's $top/.Trash/$uid when $top/.Trash is a real, sticky
// folder, else $top/.Trash-$uid.
fs::path topTrashFor(const fs::path& top) {
  const std::string uid = std::to_string(::getuid());
  const auto shared = statOf(top / ".Trash", false);
  if (shared && S_ISDIR(shared->st_mode) && (shared->st_mode & S_ISVTX)) return top / ".Trash" / uid;
  return top / (".Trash-" + uid);
}

// Percent-encodes everything but unreserved characters and "/", as URLs do.
std::string encodedPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string deletionDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Claims a free name in info/ by creating its record there exclusively; the
// same name in files/ is then the file's.
Result<TrashedFile> writeInfo(const fs::path& trash, const fs::path& file, const std::string& recordedPath) {
  const std::string stem = file.stem().string();
  const std::string extension = file.extension().string();
  const std::string body = "[Trash Info]\nPath=" + encodedPath(recordedPath) + "\nDeletionDate=" + deletionDateNow() + "\n";
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string name = attempt == 1 ? file.filename().string() : stem + "." + std::to_string(attempt) + extension;
    const fs::path info = trash / "info" / (name + ".trashinfo");
    auto created = createNewFile(info, 0600);
    if (!created) {
      if (fs::exists(fs::symlink_status(info))) continue;
      return std::move(created).takeError();
    }
    if (fs::exists(fs::symlink_status(trash / "files" / name))) {
      (void)created->close();
      (void)removeFile(info);
      continue;
    }
    Status written = writeAllAt(*created, 0, {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
    if (written) written = created->close();
    if (!written) {
      (void)removeFile(info);
      return std::move(written).takeError();
    }
    return TrashedFile{trash / "files" / name, info};
  }
  return fail("the Trash has no free name for " + file.filename().string());
}

}  // namespace

fs::path homeTrash() {
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
    return fs::path(dataHome) / "Trash";
  }
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/Trash";
  return {};
}

Result<TrashedFile> moveToTrash(const fs::path& file, const fs::path& homeTrashFolder) {
  const auto fileInfo = statOf(file, false);
  if (!fileInfo) return fail("the file is gone: " + file.string());

  // A file on the home Trash's file system goes there and nowhere else; the
  // device is that of the Trash's nearest existing folder, since it is made
  // only when first needed.
  fs::path trash;
  std::string recordedPath = file.string();
  if (!homeTrashFolder.empty() && deviceOf(homeTrashFolder) == fileInfo->st_dev) {
    Status made = prepareTrash(homeTrashFolder);
    if (!made) return fail("the Trash " + homeTrashFolder.string() + " cannot be used: " + made.error());
    trash = homeTrashFolder;
  } else {
    const fs::path top = mountPointOf(file);
    trash = topTrashFor(top);
    Status made = prepareTrash(trash);
    if (!made) return fail("no Trash on the file system of " + file.string() + ": " + made.error());
    // Records in a top-directory Trash name the file relative to that top.
    recordedPath = fs::relative(file, top).string();
  }

  auto trashed = writeInfo(trash, file, recordedPath);
  if (!trashed) return trashed;
  Status moved = renameWithoutReplacing(file, trashed->file);
  if (!moved) {
    (void)removeFile(trashed->info);
    return std::move(moved).takeError();
  }
  return trashed;
}

Status restoreFromTrash(const TrashedFile& trashed, const fs::path& original) {
  if (!statOf(trashed.file, false)) return fail("the recording is no longer in the Trash");
  Status moved = renameWithoutReplacing(trashed.file, original);
  if (!moved) return moved;
  (void)removeFile(trashed.info);
  return done();
}

}  // namespace kavio::store
