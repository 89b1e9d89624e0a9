#pragma once
// The desktop's Trash, laid out the way freedesktop.org desktops share it,
// so file managers list, restore and empty what the library deletes.
// A file on the home file system goes to $XDG_DATA_HOME/Trash; a file on
// another file system to the Trash at the top of that file system
// ($topdir/.Trash/$uid when the administrator provides it, else
// $topdir/.Trash-$uid), never across file systems.
#include <filesystem>
#include <string>

#include "lib/core/result.h"

namespace kavio::store {

// Where one trashed file went: the file in "files" and its record in "info".
struct TrashedFile {
  std::filesystem::path file;
  std::filesystem::path info;
};

// The home Trash, $XDG_DATA_HOME/Trash (~/.local/share/Trash by default);
// empty when neither XDG_DATA_HOME nor HOME is set.
std::filesystem::path homeTrash();

// Moves `file` (an absolute path) into the Trash of its file system, with
// the .trashinfo record (original path, deletion time) written first, so a
// crash never leaves a trashed file no file manager can restore. Fails without touching the file when no Trash can take
// it (none can be made, or it lies on another file system).
Result<TrashedFile> moveToTrash(const std::filesystem::path& file,
                                const std::filesystem::path& homeTrashFolder = homeTrash());

// Puts a trashed file back at `original` and removes its record. Never
// replaces a file that has come into being there meanwhile.
Status restoreFromTrash(const TrashedFile& trashed, const std::filesystem::path& original);

}  // namespace kavio::store
