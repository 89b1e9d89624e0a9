/*
 * Encodes bytes as standard Base64 with = padding, appending to a caller's string that is resized
 * once to the exact final length. Each full group of three bytes is split into two 12-bit halves,
 * and each half is looked up in a precomputed table of character pairs. One or two trailing bytes
 * are encoded straight from the alphabet and padded.
 */
#include "capture/base64.h"

#include <array>

namespace kavio::capture {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits: halves the table look-ups of the
// hot loop, which runs over every frame (~300 KB at 1080p).
constexpr std::array<std::array<char, 2>, 4096> makePairs() {
  std::array<std::array<char, 2>, 4096> pairs{};
  // Entry i holds the characters for its high and low six bits; e.g. i = 65 (000001 000001) gives
  // "BB".
  for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return pairs;
}
constexpr auto kPairs = makePairs();

}  // namespace

// Rounds up to whole groups of four characters: 0 bytes give 0, and 4 bytes give (6 / 3) * 4 = 8.
std::size_t base64Length(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }

void appendBase64(std::span<const std::uint8_t> bytes, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + base64Length(bytes.size()));
  char* dst = out.data() + start;
  const std::uint8_t* src = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 3; left -= 3, src += 3, dst += 4) {
    const std::uint32_t triple = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    const auto& high = kPairs[triple >> 12];
    const auto& low = kPairs[triple & 0xfff];
    dst[0] = high[0];
    dst[1] = high[1];
    dst[2] = low[0];
    dst[3] = low[1];
  }
  if (left > 0) {
    const std::uint32_t triple = (std::uint32_t{src[0]} << 16) | (left == 2 ? std::uint32_t{src[1]} << 8 : 0);
    dst[0] = kAlphabet[triple >> 18];
    dst[1] = kAlphabet[(triple >> 12) & 63];
    // One trailing byte supplies only 12 bits, so two characters are followed by "==". Two
    // trailing bytes give three characters and one '='.
    dst[2] = left == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
    dst[3] = '=';
  }
}

std::string base64(std::span<const std::uint8_t> bytes) {
  std::string out;
  appendBase64(bytes, out);
  return out;
}

}  // namespace kavio::capture
