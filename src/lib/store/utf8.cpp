/*
 * Checks UTF-8 one sequence at a time: utf8SequenceLength judges the sequence at an offset,
 * firstInvalidUtf8 steps through the text by those lengths, and quoteEscaped uses them to copy
 * valid multibyte sequences whole and escape the rest byte by byte.
 */
#include "lib/store/utf8.h"

#include <cstdint>
#include <cstdio>

namespace kavio::store {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;

  std::size_t length = 0;
  // The smallest and largest allowed second byte: the narrowed ranges exclude
  // overlong forms (E0, F0), UTF-16 surrogates (ED) and values past U+10FFFF (F4).
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  // C0 and C1 are left out because they could only start overlong two-byte forms; F5 and above and
  // stray continuation bytes fall to the final else.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as ill-formed.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < secondLow || byte(at + 1) > secondHigh) return 0;
  for (std::size_t index = at + 2; index < at + length; ++index) {
    if (!isContinuation(byte(index))) return 0;
  }
  return length;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8SequenceLength(text, at);
    // The offset is that of the lead byte; e.g. "a\xC3" gives 1, since its two-byte sequence is
    // cut off.
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

std::string quoteEscaped(std::string_view text) {
  std::string quoted = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8SequenceLength(text, at);
    char hex[16];
    if (length == 0) {
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      quoted += hex;
      // Only the one bad byte is escaped; the next byte is judged afresh.
      ++at;
      continue;
    }
    if (length > 1) {
      quoted.append(text.substr(at, length));
    } else if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte == '\n') {
      quoted += "\\n";
    } else if (byte == '\r') {
      quoted += "\\r";
    } else if (byte == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\u{%x}", byte);
      quoted += hex;
    } else {
      quoted += static_cast<char>(byte);
    }
    at += length;
  }
  quoted += '"';
  return quoted;
}

}  // namespace kavio::store
