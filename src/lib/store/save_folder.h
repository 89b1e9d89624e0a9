#pragma once
// The save folder: the default the page offers and its creation on demand.
#include <string>

#include "lib/core/result.h"

namespace kavio::store {

// Creates the folder and every missing parent; an existing folder is fine.
Status ensureSaveFolder(const std::string& folder);

// The user's videos folder (see userVideosFolder; $HOME/Videos by default)
// followed by "/Mirelo". Only computed, never created.
Result<std::string> defaultSaveFolder();

}  // namespace kavio::store
