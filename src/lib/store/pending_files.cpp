/*
 * Derives the four hidden names of a recording in progress from the save folder and an id,
 * recognizes those names again in a directory listing, and makes the random ids they carry.
 * pendingIdOf undoes what pendingNamesFor builds for ids without a dot, and randomUuid's output
 * never has one.
 */
#include "lib/store/pending_files.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

#include "lib/media/webm_finalize.h"

namespace kavio::store {
namespace {

constexpr std::string_view kPrefix = ".mirelo-pending-";
constexpr std::array<std::string_view, 4> kSuffixes = {".webm", ".json", ".reserve", ".webm.finalizing"};

}  // namespace

PendingNames pendingNamesFor(const std::string& folder, const std::string& id) {
  const std::filesystem::path base = std::filesystem::path(folder) / (std::string(kPrefix) + id);
  std::filesystem::path media = base;
  media += ".webm";
  std::filesystem::path sidecar = base;
  sidecar += ".json";
  std::filesystem::path reserve = base;
  reserve += ".reserve";
  return {media, sidecar, reserve, media::finalizingPathFor(media)};
}

std::optional<std::string> pendingIdOf(std::string_view fileName) {
  if (!fileName.starts_with(kPrefix)) return std::nullopt;
  fileName.remove_prefix(kPrefix.size());
  for (std::string_view suffix : kSuffixes) {
    // ".webm" must not claim "<id>.webm.finalizing": the id has no dot.
    if (fileName.size() > suffix.size() && fileName.ends_with(suffix)) {
      // The size check keeps the id from being empty.
      const std::string_view id = fileName.substr(0, fileName.size() - suffix.size());
      if (id.find('.') == std::string_view::npos) return std::string(id);
    }
  }
  return std::nullopt;
}

std::string randomUuid() {
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  // Four 32-bit draws fill the 16 bytes, lowest byte of each draw first.
  for (std::size_t index = 0; index < bytes.size(); index += 4) {
    const std::uint32_t word = source();
    for (std::size_t shift = 0; shift < 4; ++shift) bytes[index + shift] = static_cast<std::uint8_t>(word >> (8 * shift));
  }
  // For example, 0xFF becomes 0x4F here, and 0xFF at byte 8 becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  char hex[3];
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits, 36 characters in
    // all.
    if (index == 4 || index == 6 || index == 8 || index == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[index]);
    text += hex;
  }
  return text;
}

}  // namespace kavio::store
