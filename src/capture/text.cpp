/*
 * Cleans up platform text at the byte level. It trims Unicode white space at both ends, replaces
 * invalid UTF-8, widens Latin-1 to UTF-8 and lowers ASCII letters. Trimming works on a
 * string_view, so it returns a slice of the caller's text without copying. The other three
 * functions build new strings. None of them consults a locale.
 */
#include "capture/text.h"

#include <array>
#include <cstdint>

namespace kavio::capture {
namespace {

// UTF-8 encodings of the White_Space characters beyond ASCII.
constexpr std::array<std::string_view, 18> kWideSpaces = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002",
                                                          "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
                                                          "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F"};
constexpr std::string_view kIdeographicSpace = "\u3000";

// Matches space plus tab, line feed, vertical tab, form feed and carriage return, the ASCII
// White_Space characters.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns the byte length of a multibyte space that opens text, or 0. Each entry is a complete
// UTF-8 sequence, so a match never splits a character.
std::size_t wideSpaceAtStart(std::string_view text) {
  if (text.starts_with(kIdeographicSpace)) return kIdeographicSpace.size();
  for (const std::string_view space : kWideSpaces)
    if (text.starts_with(space)) return space.size();
  return 0;
}

std::size_t wideSpaceAtEnd(std::string_view text) {
  if (text.ends_with(kIdeographicSpace)) return kIdeographicSpace.size();
  for (const std::string_view space : kWideSpaces)
    if (text.ends_with(space)) return space.size();
  return 0;
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
  while (!text.empty()) {
    // Checks both kinds on every step, so a mixed run such as tab, no-break space, tab is removed
    // completely.
    if (isAsciiSpace(text.front())) {
      text.remove_prefix(1);
    } else if (const std::size_t n = wideSpaceAtStart(text); n > 0) {
      text.remove_prefix(n);
    } else {
      break;
    }
  }
  while (!text.empty()) {
    if (isAsciiSpace(text.back())) {
      text.remove_suffix(1);
    } else if (const std::size_t n = wideSpaceAtEnd(text); n > 0) {
      text.remove_suffix(n);
    } else {
      break;
    }
  }
  return text;
}

std::string validUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;  // smallest code point of that length: rejects overlong forms
    // The lead bytes C0, C1 and F5..FF, and stray continuation bytes 80..BF, match no branch and
    // keep length 0, which makes them invalid.
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      lowest = 0x10000;
    }
    // A sequence cut off by the end of the input is also invalid.
    bool valid = length > 0 && i + length <= bytes.size();
    // No shift for an invalid lead byte (length 0): it would shift by 2^64 - 1.
    std::uint32_t code = length <= 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong. ED A0 80 gives 0xD800, a
    // surrogate, and F4 90 80 80 gives 0x110000, which is too large.
    valid = valid && code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (valid) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      text += "\uFFFD";
      // Only one byte is consumed, so decoding starts again at the next byte: C3 41 gives U+FFFD
      // and then 'A'.
      ++i;
    }
  }
  return text;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      // A Latin-1 byte equals its code point, so 0x80..0xFF become two-byte forms. For example,
      // 0xE9 becomes C3 A9.
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

std::string asciiLower(std::string_view text) {
  // Every byte of a multibyte UTF-8 sequence is at least 0x80 and is left unchanged, so valid
  // UTF-8 input stays valid.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace kavio::capture
