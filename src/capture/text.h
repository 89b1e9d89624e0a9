#pragma once
// Small text helpers for window titles and application names, which arrive as
// UTF-8 from the platform.
#include <string>
#include <string_view>

namespace kavio::capture {

// Without the Unicode White_Space characters at both ends (tabs, line breaks,
// no-break and ideographic spaces among them).
std::string_view trimWhiteSpace(std::string_view text);

// `bytes` with every invalid UTF-8 sequence replaced by U+FFFD, so a
// misbehaving client's title cannot break the JSON the page receives.
std::string validUtf8(std::string_view bytes);

// ISO 8859-1 (the encoding of X11's STRING properties) as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// ASCII letters lower-cased, every other byte kept: enough to compare with
// the ASCII words the listing looks for.
std::string asciiLower(std::string_view text);

}  // namespace kavio::capture
