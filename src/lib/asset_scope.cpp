#include "lib/asset_scope.h"

#include <algorithm>
#include <system_error>

namespace kavio {
namespace fs = std::filesystem;

std::vector<fs::path> assetScopeRoots(const ScopeFolders& folders) {
  std::vector<fs::path> roots;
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
  auto [rootEnd, candidateIt] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end() && candidateIt != candidate.end();
}

}  // namespace

bool isInAssetScope(const fs::path& path, const ScopeFolders& folders) {
  if (!path.is_absolute()) return false;
  std::error_code error;
  const fs::path file = fs::canonical(path, error);
  if (error || !fs::is_regular_file(file, error)) return false;
  for (const fs::path& root : assetScopeRoots(folders)) {
    // The root may not exist yet; weakly_canonical still resolves the part that does.
    const fs::path canonicalRoot = fs::weakly_canonical(root, error);
    if (!error && isStrictlyInside(file, canonicalRoot)) return true;
  }
  return false;
}

}  // namespace kavio
