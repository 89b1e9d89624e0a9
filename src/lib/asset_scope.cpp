/*
 * Decides whether a page may read a file by opening it first and then checking what was opened: a
 * regular file whose kernel-reported real path lies strictly below one of the canonicalised scope
 * roots. The roots are built from the user's folders, and any folder left empty is skipped.
 */
#include "lib/asset_scope.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace kavio {
namespace fs = std::filesystem;

std::vector<fs::path> assetScopeRoots(const ScopeFolders& folders) {
  std::vector<fs::path> roots;
  // A base left empty adds no root, so an unset folder never becomes a relative root such as
  // "Videos/…" resolved against the working directory.
  auto add = [&](const fs::path& base, const char* rest) {
    if (!base.empty()) roots.push_back(base / rest);
  };
  add(folders.home, "Movies/Mirelo");
  add(folders.home, "Videos/Mirelo");
  add(folders.videos, "Mirelo");
  add(folders.home, "Mirelo");
  add(folders.documents, "Mirelo");
  add(folders.home, "Movies/Kavio");
  add(folders.home, "Videos/Kavio");
  add(folders.videos, "Kavio");
  return roots;
}

namespace {

bool isStrictlyInside(const fs::path& candidate, const fs::path& root) {
  // Compares path components, not text: with root /a/b, /a/bc fails at the last component, and
  // /a/b itself fails because nothing follows the root.
  auto [rootEnd, candidateIt] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end() && candidateIt != candidate.end();
}

bool isInScope(const fs::path& realPath, const ScopeFolders& folders) {
  std::error_code error;
  for (const fs::path& root : assetScopeRoots(folders)) {
    // The root may not exist yet; weakly_canonical still resolves the part that does.
    const fs::path canonicalRoot = fs::weakly_canonical(root, error);
    if (!error && isStrictlyInside(realPath, canonicalRoot)) return true;
  }
  return false;
}

}  // namespace

Result<store::FileDescriptor> openInAssetScope(const fs::path& path, const ScopeFolders& folders) {
  const Error outside = fail("not a file the pages may load");
  if (!path.is_absolute()) return outside;
  // O_NONBLOCK: a FIFO planted in a folder must not hang the open.
  store::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // A symbolic link as last component makes O_NOFOLLOW fail with ELOOP, which is reported like any
  // out-of-scope file; other open failures carry their errno.
  if (!file.isOpen()) return errno == ELOOP ? outside : store::systemFailure(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return outside;
  std::error_code error;
  const fs::path realPath = fs::read_symlink("/proc/self/fd/" + std::to_string(file.get()), error);
  if (error || !isInScope(realPath, folders)) return outside;
  // Reading a regular file never blocks; the flag only guarded the open.
  ::fcntl(file.get(), F_SETFL, 0);
  return file;
}

}  // namespace kavio
