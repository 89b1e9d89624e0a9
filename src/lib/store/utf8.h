#pragma once
// Small UTF-8 helpers for texts that come from outside the program (the index
// file, environment variables, recording names).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavio::store {

// Length in bytes of the well-formed UTF-8 sequence starting at `at`, or 0 when
// the bytes there are not one (overlong forms, surrogates and code points above
// U+10FFFF count as ill-formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// Offset of the first byte that does not belong to a well-formed sequence.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// The text in double quotes with quotes, backslashes and control characters
// escaped and every byte that is not valid UTF-8 shown as \xHH, so that any
// value can be quoted in an error message.
std::string quoteEscaped(std::string_view text);

}  // namespace kavio::store
