#include "capture/image_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "capture/scale_kernels.h"

namespace kavio::capture {
namespace {

constexpr std::int32_t kOne = 1 << kWeightBits;

// The AVX2 loop takes taps four at a time; zero weights fill the rest.
void padTapsToFour(const AxisFilter& filter, std::uint32_t& taps, std::vector<std::int16_t>& weights) {
  taps = (filter.taps + 3) / 4 * 4;
  weights.assign(std::size_t{filter.outSize} * taps, 0);
  for (std::uint32_t o = 0; o < filter.outSize; ++o)
    std::copy_n(filter.weights.begin() + std::size_t{o} * filter.taps, filter.taps,
                weights.begin() + std::size_t{o} * taps);
}

}  // namespace

std::uint32_t scaledHeight(std::uint32_t width, std::uint32_t height, std::uint32_t newWidth) {
  const float exact = static_cast<float>(newWidth) / static_cast<float>(width) * static_cast<float>(height);
  const float rounded = std::round(exact);
  constexpr float kLimit = static_cast<float>(std::numeric_limits<std::uint32_t>::max());
  const std::uint32_t clamped = rounded >= kLimit ? std::numeric_limits<std::uint32_t>::max()
                                                  : static_cast<std::uint32_t>(std::max(rounded, 0.0f));
  return std::max<std::uint32_t>(clamped, 1);
}

AxisFilter makeTriangleFilter(std::uint32_t inSize, std::uint32_t outSize) {
  AxisFilter filter;
  filter.inSize = inSize;
  filter.outSize = outSize;
  const double ratio = static_cast<double>(inSize) / outSize;
  const double spread = std::max(1.0, ratio);  // triangle half-width in input pixels
  std::vector<std::vector<double>> perOutput(outSize);
  std::vector<std::uint32_t> firsts(outSize);
  for (std::uint32_t o = 0; o < outSize; ++o) {
    const double centre = (o + 0.5) * ratio;
    const auto left = static_cast<std::int64_t>(std::max(0.0, std::floor(centre - spread)));
    const auto right = static_cast<std::int64_t>(std::min<double>(inSize, std::ceil(centre + spread)));
    std::vector<double> weights;
    double total = 0;
    std::int64_t first = -1;
    for (std::int64_t i = left; i < right; ++i) {
      const double w = std::max(0.0, 1.0 - std::abs((i - (centre - 0.5)) / spread));
      if (w == 0 && first < 0) continue;  // leading zero weights cost a tap each
      if (first < 0) first = i;
      weights.push_back(w);
      total += w;
    }
    while (!weights.empty() && weights.back() == 0) weights.pop_back();
    if (weights.empty()) {  // cannot happen for in, out > 0; nearest pixel keeps it total
      first = std::min<std::int64_t>(static_cast<std::int64_t>(centre), inSize - 1);
      weights = {1.0};
      total = 1.0;
    }
    for (double& w : weights) w /= total;
    firsts[o] = static_cast<std::uint32_t>(first);
    perOutput[o] = std::move(weights);
    filter.taps = std::max<std::uint32_t>(filter.taps, static_cast<std::uint32_t>(perOutput[o].size()));
  }
  filter.start.resize(outSize);
  filter.weights.assign(std::size_t{outSize} * filter.taps, 0);
  for (std::uint32_t o = 0; o < outSize; ++o) {
    // Every output uses the same tap count (zero-padded) so the inner loops
    // have no per-pixel bounds; near the end the window slides left instead.
    const std::uint32_t start = std::min(firsts[o], inSize - filter.taps);
    const std::uint32_t shift = firsts[o] - start;
    std::int16_t* weights = filter.weights.data() + std::size_t{o} * filter.taps;
    std::int32_t sum = 0;
    std::uint32_t largest = shift;
    for (std::size_t k = 0; k < perOutput[o].size(); ++k) {
      weights[shift + k] = static_cast<std::int16_t>(std::lround(perOutput[o][k] * kOne));
      sum += weights[shift + k];
      if (weights[shift + k] > weights[largest]) largest = shift + static_cast<std::uint32_t>(k);
    }
    // Rounding must not brighten or darken flat areas: the weights sum to one exactly.
    weights[largest] = static_cast<std::int16_t>(weights[largest] + kOne - sum);
    filter.start[o] = start;
  }
  return filter;
}

void TriangleScaler::resize(const ImageView& source, std::uint32_t width, std::uint32_t height, RgbaImage& out) {
  if (horizontal_.inSize != source.width || horizontal_.outSize != width) {
    horizontal_ = makeTriangleFilter(source.width, width);
    padTapsToFour(horizontal_, paddedTaps_, paddedWeights_);
  }
  if (vertical_.inSize != source.height || vertical_.outSize != height)
    vertical_ = makeTriangleFilter(source.height, height);
  const std::size_t rowBytes = std::size_t{source.width} * 4;
  // Slack past the row for the padded taps' reads (their weights are zero).
  row_.assign(rowBytes + 64, 0);
  out.width = width;
  out.height = height;
  out.order = source.order;
  out.pixels.resize(std::size_t{width} * height * 4);

  // Rows first: a downscale then filters horizontally only the rows it keeps.
  std::vector<const std::uint8_t*> rows(vertical_.taps);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t k = 0; k < vertical_.taps; ++k)
      rows[k] = source.pixels + (std::size_t{vertical_.start[y]} + k) * source.stride;
    blendRows(rows.data(), vertical_.weights.data() + std::size_t{y} * vertical_.taps, vertical_.taps, rowBytes,
              row_.data());
    filterPixels(row_.data(), horizontal_.start.data(), paddedWeights_.data(), paddedTaps_, width,
                 out.pixels.data() + std::size_t{y} * width * 4);
  }
}

}  // namespace kavio::capture
