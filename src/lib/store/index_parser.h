#pragma once
// Reads the text of a recordings index into entries. Accepts any valid JSON of
// the index's shape (layout and key order are free, unknown keys are skipped)
// and rejects everything else with a message that names the problem and its
// line and column, e.g. "missing field `chapters` at line 12 column 3".
#include <string_view>
#include <vector>

#include "lib/core/result.h"
#include "lib/store/recording_entry.h"

namespace kavio::store {

Result<std::vector<RecordingEntry>> parseIndex(std::string_view text);

}  // namespace kavio::store
