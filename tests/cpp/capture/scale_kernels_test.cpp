// The AVX2 loops must give exactly the pixels of the portable ones, for every
// tap count and for row lengths that leave a tail.
#include "capture/scale_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kavio::capture {
namespace {

// Weights that sum to at most 1 << 14, as a filter's do.
std::vector<std::int16_t> randomWeights(std::mt19937& random, std::uint32_t taps, std::size_t count) {
  // Each weight is below 16385 / taps, so a row's taps weights sum to at most 16384. With 7 taps,
  // each is at most 2340 and the sum at most 16380.
  std::vector<std::int16_t> weights(count);
  for (auto& w : weights) w = static_cast<std::int16_t>(random() % (16385 / taps));
  return weights;
}

TEST(ScaleKernels, Avx2MatchesPortable) {
  // The fixed seed 7 makes every run draw the same data, so a mismatch can be reproduced.
  if (!avx2::available()) GTEST_SKIP() << "this processor has no AVX2";
  std::mt19937 random(7);
  for (const std::uint32_t taps : {1u, 2u, 3u, 4u, 7u}) {
    // These lengths leave no tail, a short tail, or a long tail after the vector loop. 15360 is
    // 3840 pixels of 4 bytes.
    for (const std::size_t count : {std::size_t{31}, std::size_t{32}, std::size_t{100}, std::size_t{15360}}) {
      std::vector<std::vector<std::uint8_t>> rowData(taps, std::vector<std::uint8_t>(count));
      std::vector<const std::uint8_t*> rows;
      for (auto& row : rowData) {
        for (auto& byte : row) byte = static_cast<std::uint8_t>(random());
        rows.push_back(row.data());
      }
      const auto weights = randomWeights(random, taps, taps);
      std::vector<std::uint8_t> wide(count), plain(count);
      avx2::blendRows(rows.data(), weights.data(), taps, count, wide.data());
      portable::blendRows(rows.data(), weights.data(), taps, count, plain.data());
      EXPECT_EQ(wide, plain) << "blendRows taps " << taps << " count " << count;
    }
  }
  for (const std::uint32_t taps : {4u, 8u}) {
    for (const std::uint32_t outCount : {1u, 2u, 5u, 240u}) {
      // Starts step by 2, as in a halving filter, and the last one is 2 * (outCount - 1), so
      // inPixels covers its taps. The buffer also holds 16 spare bytes beyond the pixels.
      const std::uint32_t inPixels = outCount * 2 + taps;
      std::vector<std::uint8_t> in(std::size_t{inPixels} * 4 + 16);
      for (auto& byte : in) byte = static_cast<std::uint8_t>(random());
      std::vector<std::uint32_t> starts(outCount);
      for (std::uint32_t o = 0; o < outCount; ++o) starts[o] = o * 2;
      const auto weights = randomWeights(random, taps, std::size_t{outCount} * taps);
      std::vector<std::uint8_t> wide(std::size_t{outCount} * 4), plain(std::size_t{outCount} * 4);
      avx2::filterPixels(in.data(), starts.data(), weights.data(), taps, outCount, wide.data());
      portable::filterPixels(in.data(), starts.data(), weights.data(), taps, outCount, plain.data());
      EXPECT_EQ(wide, plain) << "filterPixels taps " << taps << " outputs " << outCount;
    }
  }
}

}  // namespace
}  // namespace kavio::capture
