#pragma once
// Which local files the webviews may load through the asset URL: only the
// recordings folders below, whatever a page asks for. Paths are compared
// after resolving "..", "." and symbolic links, so a link or a "../" cannot
// lead out of an allowed folder.
#include <filesystem>
#include <string>
#include <vector>

namespace kavio {

struct ScopeFolders {
  std::filesystem::path home;       // $HOME
  std::filesystem::path videos;     // $VIDEO: the XDG videos folder
  std::filesystem::path documents;  // $DOCUMENT: the XDG documents folder
};

// The allowed folders ("$HOME/Videos/Mirelo" and the like); files at any depth below them are allowed.
std::vector<std::filesystem::path> assetScopeRoots(const ScopeFolders& folders);

// True when `path` names an existing regular file whose canonical path lies
// strictly inside one of the canonical scope roots.
bool isInAssetScope(const std::filesystem::path& path, const ScopeFolders& folders);

}  // namespace kavio
