/*
 * Encodes EBML elements into an in-memory byte vector. Each writer emits the element id's bytes, a
 * size field and the body, all big-endian. Integer bodies take the fewest bytes, and size fields
 * take the shortest width unless a caller fixes it. Masters copy a body already built in another
 * EbmlBuffer, so nested elements are built from the inside out.
 */
#include "lib/media/ebml_writer.h"

#include <bit>

namespace kavio::media {
namespace {

// The width is the id's count of significant bytes: a 0xA3 id takes one byte and 0x1F43B675 takes
// four.
std::size_t idWidth(webm::Id id) {
  const auto value = static_cast<std::uint32_t>(id);
  if (value > 0xFFFFFF) return 4;
  if (value > 0xFFFF) return 3;
  if (value > 0xFF) return 2;
  return 1;
}

// Zero still takes one byte; 300 takes two, since 300 >> 8 is 1 and 300 >> 16 is 0.
std::size_t minimalIntegerWidth(std::uint64_t value) {
  std::size_t width = 1;
  while (width < 8 && (value >> (8 * width)) != 0) ++width;
  return width;
}

}  // namespace

// For example, 126 fits in one byte, while 127, all ones in seven bits, needs two.
std::size_t minimalSizeWidth(std::uint64_t size) {
  // A size field of n bytes has 7n value bits; all ones is reserved for
  // "unknown size", hence the strict comparison.
  std::size_t width = 1;
  while (width < kFixedSizeWidth && size >= (std::uint64_t{1} << (7 * width)) - 1) ++width;
  return width;
}

std::size_t headerSize(webm::Id id, std::size_t sizeWidth) { return idWidth(id) + sizeWidth; }

void EbmlBuffer::bigEndian(std::uint64_t value, std::size_t width) {
  for (std::size_t index = width; index-- > 0;) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

void EbmlBuffer::id(webm::Id id) { bigEndian(static_cast<std::uint32_t>(id), idWidth(id)); }

void EbmlBuffer::sizeField(std::uint64_t size, std::size_t width) {
  // The length marker is the bit just above the 7 * width value bits.
  bigEndian(size | (std::uint64_t{1} << (7 * width)), width);
}

void EbmlBuffer::header(webm::Id elementId, std::uint64_t bodySize, std::size_t sizeWidth) {
  id(elementId);
  sizeField(bodySize, sizeWidth);
}

void EbmlBuffer::unsignedInteger(webm::Id elementId, std::uint64_t value) {
  const std::size_t width = minimalIntegerWidth(value);
  // A body of at most eight bytes always fits a one-byte size field.
  header(elementId, width, 1);
  bigEndian(value, width);
}

void EbmlBuffer::fixedUnsignedInteger(webm::Id elementId, std::uint64_t value) {
  header(elementId, 8, 1);
  bigEndian(value, 8);
}

void EbmlBuffer::floatingPoint(webm::Id elementId, double value) {
  header(elementId, 8, 1);
  bigEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void EbmlBuffer::text(webm::Id elementId, std::string_view value) {
  header(elementId, value.size(), minimalSizeWidth(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void EbmlBuffer::idValue(webm::Id elementId, webm::Id value) {
  header(elementId, idWidth(value), 1);
  id(value);
}

void EbmlBuffer::master(webm::Id elementId, const EbmlBuffer& body) {
  header(elementId, body.size(), minimalSizeWidth(body.size()));
  raw(body.bytes());
}

void EbmlBuffer::raw(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

}  // namespace kavio::media
