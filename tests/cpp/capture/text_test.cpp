// Window texts: trimming for the name rules, UTF-8 repair for the JSON.
#include "capture/text.h"

#include <gtest/gtest.h>

namespace kavio::capture {
namespace {

// Unicode White_Space is trimmed: no-break space, em space, ideographic space and U+0085.
// Zero-width space and accented letters are kept.
TEST(TrimWhiteSpace, RemovesUnicodeSpacesAtBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\n\r\v\fx\n", "x"},
      {"\u00A0\u2003title\u3000", "title"},
      {"\u200Bzero-width\u200B", "\u200Bzero-width\u200B"},  // not White_Space
      {"\u00E9", "\u00E9"},
      {" \u0085 ", ""},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimWhiteSpace(text), trimmed) << text;
}

// Each byte of a bad sequence becomes its own U+FFFD, so a 2-byte overlong form gives two and a
// 3-byte surrogate gives three.
TEST(ValidUtf8, ReplacesEachBadByteAndKeepsGoodText) {
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x8E\xA5 rec", "\xF0\x9F\x8E\xA5 rec"},
      {"a\xFFz", "a\uFFFDz"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"end\xE2\x82", "end\uFFFD\uFFFD"},                // cut short
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(validUtf8(bytes), text) << bytes;
}

// Each byte becomes the code point of the same value, so 0xE9 becomes U+00E9.
TEST(Latin1ToUtf8, WidensHighBytes) {
  EXPECT_EQ(latin1ToUtf8("caf\xE9 \xFF"), "caf\u00E9 \u00FF");
  EXPECT_EQ(latin1ToUtf8("plain"), "plain");
}

// Only A to Z are lowered; the UTF-8 bytes of U+00C9 pass through unchanged.
TEST(AsciiLower, LowersOnlyAscii) { EXPECT_EQ(asciiLower("MiReLo \u00C9"), "mirelo \u00C9"); }

}  // namespace
}  // namespace kavio::capture
