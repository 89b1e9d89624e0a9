/*
 * Stores the sidecar as an index holding one entry, reusing the index's serializer and parser;
 * writeSidecar replaces the file whole, and readSidecar reads at most kSidecarSizeLimit bytes.
 */
#include "lib/store/pending_sidecar.h"

#include "lib/store/index_file.h"
#include "lib/store/index_parser.h"
#include "lib/store/posix_file.h"

namespace kavio::store {

Status writeSidecar(const std::filesystem::path& sidecar, const RecordingEntry& details) {
  return replaceFileContents(sidecar, serializeIndex({details}));
}

Result<RecordingEntry> readSidecar(const std::filesystem::path& sidecar) {
  auto text = readRegularFile(sidecar, kSidecarSizeLimit, "the details of a recording in progress");
  if (!text) return std::move(text).takeError();
  auto entries = parseIndex(*text);
  if (!entries) return std::move(entries).takeError();
  // Valid index text with zero or several entries is still rejected here.
  if (entries->size() != 1) return fail("the details of a recording in progress hold " + std::to_string(entries->size()) + " entries");
  return std::move(entries->front());
}

}  // namespace kavio::store
