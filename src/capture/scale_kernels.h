#pragma once
// The two inner loops of the triangle scaler, in a portable form and an AVX2
// form picked at run time. Weights are 14-bit fixed point summing to 1 << 14.
#include <cstddef>
#include <cstdint>

namespace kavio::capture {

inline constexpr int kWeightBits = 14;

// out[i] = sum over k < taps of weights[k] * rows[k][i], for i < count bytes.
void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out);

// For each output pixel o < outCount: the four channels of the `taps` input
// pixels from starts[o] on, weighted by weights[o * taps ...]. `taps` must be
// a multiple of 4, and `in` readable 16 bytes past its last pixel.
void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out);

// The same loops in plain C++, used where AVX2 is missing.
namespace portable {
void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out);
void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out);
}  // namespace portable

namespace avx2 {
bool available();
void blendRows(const std::uint8_t* const* rows, const std::int16_t* weights, std::uint32_t taps, std::size_t count,
               std::uint8_t* out);
void filterPixels(const std::uint8_t* in, const std::uint32_t* starts, const std::int16_t* weights, std::uint32_t taps,
                  std::uint32_t outCount, std::uint8_t* out);
}  // namespace avx2

}  // namespace kavio::capture
