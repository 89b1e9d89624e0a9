// AVX2 forms of the scaler's loops (compiled with -mavx2; called only when
// the processor has it). Both multiply 8-bit pixels by 16-bit weights two
// taps at a time with vpmaddwd, the same arithmetic as the portable loops,
// so both give identical pixels.
#include "capture/scale_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace kavio::capture::avx2 {
namespace {

constexpr std::int32_t kHalf = 1 << (kWeightBits - 1);

// Packs two weights into one 32-bit value, with first in the low half. Broadcast to every lane,
// vpmaddwd then turns an interleaved pixel pair (a, b) into a*first + b*second. The cast through
// uint16 stops a negative first weight from spilling its sign into second.
std::int32_t weightPair(std::int16_t first, std::int16_t second) {
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(first) | (static_cast<std::uint32_t>(second) << 16));
}

}  // namespace

// The compiler builtin asks the running processor, not the build target.
bool available() { return __builtin_cpu_supports("avx2"); }

void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  // Takes 32 bytes per pass. count need not be a multiple of 32, because the tail loop below
  // finishes the rest.
  for (; i + 32 <= count; i += 32) {
    // Sums of bytes 0-3, 4-7, 8-11 and 12-15 of each 128-bit lane.
    __m256i sums[4] = {_mm256_set1_epi32(kHalf), _mm256_set1_epi32(kHalf), _mm256_set1_epi32(kHalf),
                       _mm256_set1_epi32(kHalf)};
    for (std::uint32_t k = 0; k < taps; k += 2) {
      // With an odd tap count the last tap has no partner. Its partner weight is 0 and its partner
      // row is the zero vector, so no row beyond rows[taps - 1] is read.
      const bool pair = k + 1 < taps;
      const __m256i w = _mm256_set1_epi32(weightPair(weights[k], pair ? weights[k + 1] : 0));
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
      const __m256i b = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + i)) : zero;
      // The byte unpacks interleave a and b inside each 128-bit lane. Unpacking again with zero
      // widens each byte to a 16-bit word, so madd sees (a_i, b_i) word pairs.
      const __m256i low = _mm256_unpacklo_epi8(a, b);  // a0 b0 a1 b1 ... per lane
      const __m256i high = _mm256_unpackhi_epi8(a, b);
      sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), w));
      sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), w));
      sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), w));
      sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), w));
    }
    // The packs work within each 128-bit lane, and the four quarters were split the same way, so
    // the bytes come back in source order. Saturation clamps every value to 0..255.
    const __m256i first =
        _mm256_packs_epi32(_mm256_srai_epi32(sums[0], kWeightBits), _mm256_srai_epi32(sums[1], kWeightBits));
    const __m256i second =
        _mm256_packs_epi32(_mm256_srai_epi32(sums[2], kWeightBits), _mm256_srai_epi32(sums[3], kWeightBits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(first, second));
  }
  // The remaining bytes, fewer than 32, use the portable arithmetic, so the results match.
  for (; i < count; ++i) {
    std::int32_t sum = kHalf;
    for (std::uint32_t k = 0; k < taps; ++k) sum += weights[k] * rows[k][i];
    out[i] = static_cast<std::uint8_t>(sum >> kWeightBits);
  }
}

void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out) {
  // Pixels p, p+1 of four as 16-bit channel pairs: c0(p) c0(p+1) c1(p) c1(p+1) ...
  const __m256i firstTwo = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                            0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i lastTwo = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                           8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const __m256i half = _mm256_set1_epi32(kHalf);
  std::uint32_t o = 0;
  // Two output pixels at once, one per 128-bit lane.
  for (; o + 2 <= outCount; o += 2) {
    // left and right are the first input pixels of outputs o and o + 1. Each 128-bit load takes
    // four pixels (16 bytes), which is why the input must stay readable past its last pixel.
    const std::uint8_t* left = in + std::size_t{starts[o]} * 4;
    const std::uint8_t* right = in + std::size_t{starts[o + 1]} * 4;
    const std::int16_t* leftWeights = weights + std::size_t{o} * taps;
    const std::int16_t* rightWeights = leftWeights + taps;
    __m256i sums = half;
    // Taps go four at a time, which is why taps must be a multiple of 4. The zero weights in the
    // padding make the extra pixels count for nothing.
    for (std::uint32_t k = 0; k < taps; k += 4) {
      const __m256i pixels = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + k * 4))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + k * 4)), 1);
      // The four 16-bit weights of each output, 8 bytes, go into the low half of that output's
      // lane.
      const __m256i w = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(leftWeights + k))),
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rightWeights + k)), 1);
      // The first shuffle repeats weights 0 and 1 across the lane for pixels 0 and 1, and the
      // second repeats weights 2 and 3 for pixels 2 and 3. Each madd leaves the four channel sums
      // in the lane's four 32-bit slots.
      sums = _mm256_add_epi32(sums,
                              _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, firstTwo), _mm256_shuffle_epi32(w, 0x00)));
      sums = _mm256_add_epi32(sums,
                              _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, lastTwo), _mm256_shuffle_epi32(w, 0x55)));
    }
    const __m256i shifted = _mm256_srai_epi32(sums, kWeightBits);
    // Packing narrows each lane's four channel sums into four bytes at the bottom of that lane.
    // Slot 0 is then the left pixel, and slot 4, the first slot of the upper lane, is the right
    // pixel.
    const __m256i words = _mm256_packs_epi32(shifted, shifted);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const std::int32_t leftPixel = _mm256_extract_epi32(bytes, 0);
    const std::int32_t rightPixel = _mm256_extract_epi32(bytes, 4);
    // memcpy writes the four bytes without assuming the output is aligned.
    __builtin_memcpy(out + std::size_t{o} * 4, &leftPixel, 4);
    __builtin_memcpy(out + std::size_t{o + 1} * 4, &rightPixel, 4);
  }
  // An odd output count leaves one pixel, which is done with the portable arithmetic.
  for (; o < outCount; ++o) {
    const std::uint8_t* source = in + std::size_t{starts[o]} * 4;
    const std::int16_t* w = weights + std::size_t{o} * taps;
    for (int channel = 0; channel < 4; ++channel) {
      std::int32_t sum = kHalf;
      for (std::uint32_t k = 0; k < taps; ++k) sum += w[k] * source[k * 4 + channel];
      out[std::size_t{o} * 4 + channel] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
}

}  // namespace kavio::capture::avx2
#endif
