/*
 * Finds and unpacks files built into the program as Brotli-compressed data. findEmbeddedAsset
 * turns a request path into a table key and scans the generated table for it. decompress expands
 * one entry into a string of the size recorded for it.
 */
#include <brotli/decode.h>

#include "assets/embedded_assets.h"

namespace kavio::assets {

// Defined in the generated embedded_assets_data.cpp.
extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;

std::span<const EmbeddedAsset> allEmbeddedAssets() { return {kEmbeddedAssets, kEmbeddedAssetCount}; }

std::optional<EmbeddedAsset> findEmbeddedAsset(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Leading slashes are removed first, so "/", "//" and "" all resolve to index.html, and
  // "/app.js" matches "app.js".
  if (path.empty()) path = "index.html";
  // Linear scan that returns the first entry whose path matches exactly.
  for (const EmbeddedAsset& asset : allEmbeddedAssets()) {
    if (asset.path == path) return asset;
  }
  return std::nullopt;
}

Result<std::string> decompress(const EmbeddedAsset& asset) {
  // The buffer holds exactly the recorded size, so output longer than that makes the decoder fail
  // rather than grow the string.
  std::string out(asset.size, '\0');
  std::size_t decodedSize = out.size();
  auto status = BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &decodedSize,
                                        reinterpret_cast<std::uint8_t*>(out.data()));
  // A short result is rejected as well, so a returned string always has asset.size bytes.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size) {
    return fail("embedded asset " + std::string(asset.path) + " is damaged");
  }
  return out;
}

}  // namespace kavio::assets
