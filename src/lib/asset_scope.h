#pragma once
// Which local files the webviews may load through the asset URL: only the
// recordings folders below, whatever a page asks for. The decision is made
// on the opened file, not on its name: a name can be swapped for a link
// between a check and an open, an open file cannot.
#include <filesystem>
#include <string>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/posix_file.h"

namespace kavio {

struct ScopeFolders {
  std::filesystem::path home;       // $HOME
  std::filesystem::path videos;     // $VIDEO: the XDG videos folder
  std::filesystem::path documents;  // $DOCUMENT: the XDG documents folder
};

// The allowed folders ("$HOME/Videos/Mirelo" and the like); files at any depth below them are allowed.
std::vector<std::filesystem::path> assetScopeRoots(const ScopeFolders& folders);

// Opens `path` for reading when it is absolute, its last part is not a
// symbolic link, and the file opened is a regular file whose real path (as
// the kernel reports it for the open descriptor) lies strictly inside one of
// the canonical scope roots. Serve the returned descriptor, never the name.
Result<store::FileDescriptor> openInAssetScope(const std::filesystem::path& path, const ScopeFolders& folders);

}  // namespace kavio
