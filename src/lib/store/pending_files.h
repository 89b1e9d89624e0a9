#pragma once
// The hidden files of a recording in progress in the save folder, all named
// after one random id:
//   .mirelo-pending-<id>.webm             the bytes so far, locked while written
//   .mirelo-pending-<id>.json             its details (name, chapters, ...)
//   .mirelo-pending-<id>.reserve          room kept free for finishing on a full disk
//   .mirelo-pending-<id>.webm.finalizing  the rewrite under way while finishing
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavio::store {

struct PendingNames {
  std::filesystem::path media;
  std::filesystem::path sidecar;
  std::filesystem::path reserve;
  std::filesystem::path finalizing;
};

PendingNames pendingNamesFor(const std::string& folder, const std::string& id);

// The id in the name of any of the files above; none for other names.
std::optional<std::string> pendingIdOf(std::string_view fileName);

// RFC 4122 version 4: 122 random bits, the version nibble 4 and the variant bits 10.
std::string randomUuid();

}  // namespace kavio::store
