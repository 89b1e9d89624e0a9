#pragma once
// Base64 with the standard alphabet and = padding (RFC 4648).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kavio::capture {

std::size_t base64Length(std::size_t byteCount);
// Appends the encoding of `bytes` to `out`.
void appendBase64(std::span<const std::uint8_t> bytes, std::string& out);
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace kavio::capture
