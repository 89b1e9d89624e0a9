#pragma once
// The save folder: the default the page offers and its creation on demand.
#include <string>

#include "lib/core/result.h"

namespace kavio::store {

// Creates the folder and every missing parent, each readable by its owner
// only (0700): the folder holds private recordings and their names. Folders
// that already exist keep their permissions.
Status ensureSaveFolder(const std::string& folder);

// The user's videos folder (see userVideosFolder; $HOME/Videos by default)
// followed by "/Mirelo". Only computed, never created.
Result<std::string> defaultSaveFolder();

}  // namespace kavio::store
