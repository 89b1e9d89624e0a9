#pragma once
// The save folder: the default the page offers and its creation on demand.
#include <string>

#include "lib/core/result.h"

namespace kavio::store {

// Creates the folder and every missing parent; an existing folder is fine.
Status ensureSaveFolder(const std::string& folder);

// $HOME followed by "/Videos/Mirelo", joined as plain text. Only computed,
// never created.
Result<std::string> defaultSaveFolder();

}  // namespace kavio::store
