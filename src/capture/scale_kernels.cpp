/*
 * Holds the plain loops of the scaler's vertical and horizontal passes, plus dispatchers that
 * choose the AVX2 forms when the processor supports them. On targets other than x86-64 the avx2
 * functions are empty stubs and available() reports false, so the dispatchers always fall back to
 * the portable loops.
 */
#include "capture/scale_kernels.h"

namespace kavio::capture {
namespace portable {

// Adding half a unit before the shift rounds to nearest instead of down. With weights summing to 1
// << 14, a weighted value of 200.5 becomes 200.5 * 16384 + 8192 = 201 * 16384, which gives 201.
constexpr std::int32_t kHalf = 1 << (kWeightBits - 1);

void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t sum = kHalf;
    for (std::uint32_t k = 0; k < taps; ++k) sum += weights[k] * rows[k][i];
    // The sum holds the weighted average scaled by 1 << 14, and the shift brings it back to byte
    // units.
    out[i] = static_cast<std::uint8_t>(sum >> kWeightBits);
  }
}

void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out) {
  for (std::uint32_t o = 0; o < outCount; ++o) {
    // starts[o] counts pixels of four bytes each. The taps then run over consecutive pixels from
    // that point, one channel at a time.
    const std::uint8_t* source = in + std::size_t{starts[o]} * 4;
    const std::int16_t* w = weights + std::size_t{o} * taps;
    for (int channel = 0; channel < 4; ++channel) {
      std::int32_t sum = kHalf;
      for (std::uint32_t k = 0; k < taps; ++k) sum += w[k] * source[k * 4 + channel];
      out[std::size_t{o} * 4 + channel] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
}

}  // namespace portable

void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out) {
  // The check runs once, on the first call, and is cached in a function-local static, which the
  // language initialises once even when several threads call at the same time.
  static const bool wide = avx2::available();
  if (wide) return avx2::blendRows(rows, weights, taps, count, out);
  portable::blendRows(rows, weights, taps, count, out);
}

void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out) {
  static const bool wide = avx2::available();
  if (wide) return avx2::filterPixels(in, starts, weights, taps, outCount, out);
  portable::filterPixels(in, starts, weights, taps, outCount, out);
}

#if !defined(__x86_64__)
namespace avx2 {
bool available() { return false; }
void blendRows(const std::uint8_t* const*, const std::int16_t*, std::uint32_t, std::size_t, std::uint8_t*) {}
void filterPixels(const std::uint8_t*, const std::uint32_t*, const std::int16_t*, std::uint32_t, std::uint32_t,
                  std::uint8_t*) {}
}  // namespace avx2
#endif

}  // namespace kavio::capture
