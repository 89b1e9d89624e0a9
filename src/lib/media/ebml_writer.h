#pragma once
// Encodes EBML elements (the binary layout under Matroska and WebM) into a
// byte buffer. Element ids are the webm::Id values, which already carry their
// length-marker bits, so they are written as their big-endian bytes.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <webm/id.h>

namespace kavio::media {

// A size field of this many bytes can hold any size up to 2^56 - 2; the
// rewriter uses it wherever a size must be fixed before the body is known.
inline constexpr std::size_t kFixedSizeWidth = 8;

class EbmlBuffer {
 public:
  // Unsigned integer in as few bytes as it needs (at least one).
  void unsignedInteger(webm::Id id, std::uint64_t value);
  // Unsigned integer always in eight bytes, so that the element's size does
  // not depend on the value (positions filled in after the layout is known).
  void fixedUnsignedInteger(webm::Id id, std::uint64_t value);
  void floatingPoint(webm::Id id, double value);
  void text(webm::Id id, std::string_view value);
  // A binary element whose content is another element's id (SeekID).
  void idValue(webm::Id id, webm::Id value);
  void master(webm::Id id, const EbmlBuffer& body);
  // An element's id and size field only, for a body written elsewhere.
  void header(webm::Id id, std::uint64_t bodySize, std::size_t sizeWidth);
  void raw(std::span<const std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  void id(webm::Id id);
  void sizeField(std::uint64_t size, std::size_t width);
  void bigEndian(std::uint64_t value, std::size_t width);

  std::vector<std::uint8_t> bytes_;
};

// The bytes an element's header takes: id plus a size field of `sizeWidth`.
std::size_t headerSize(webm::Id id, std::size_t sizeWidth);

// The shortest size field that can hold `size`.
std::size_t minimalSizeWidth(std::uint64_t size);

}  // namespace kavio::media
