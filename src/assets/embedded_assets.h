#pragma once
// The built front end, stored Brotli-compressed in the executable at build
// time and decompressed when a page asks for a file.
//
// The main file of src/assets/: includes src/lib/ and libbrotli; never Qt or
// X11.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lib/core/result.h"

namespace kavio::assets {

struct EmbeddedAsset {
  std::string_view path;  // relative to the site root, e.g. "index.html", "assets/index.js"
  std::string_view mimeType;
  std::span<const std::uint8_t> compressed;
  std::size_t size;  // decompressed size
};

// `path` without a leading slash; "" and "/" mean "index.html".
std::optional<EmbeddedAsset> findEmbeddedAsset(std::string_view path);
std::span<const EmbeddedAsset> allEmbeddedAssets();

Result<std::string> decompress(const EmbeddedAsset& asset);

}  // namespace kavio::assets
