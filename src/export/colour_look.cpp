/*
 * Turns decoded source YUV rows into BT.709 limited-range YUV with the look applied. Each pixel is
 * decoded to RGB with the source's matrix and range, put through brightness, contrast and
 * saturate, and coded again. The constructor precomputes the decode coefficients and the steps
 * once. lumaRow and chromaRow pass them by value to the cloned loops. identity() and grey() let
 * callers skip the work entirely.
 */
#include "export/colour_look.h"

#include <algorithm>
#include <cmath>

// Built for AVX2 beside the baseline where the compiler can, and picked when
// the program loads on a processor that has it. The decode and look steps
// come in by value, so the compiler knows the rows cannot overwrite them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KAVIO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KAVIO_VECTOR_CLONES
#endif

namespace kavio::exporter {
namespace {

// These are the BT.709 luma weights of the output; kKg works out to 0.7152.
constexpr float kKr = 0.2126f, kKb = 0.0722f, kKg = 1 - kKr - kKb;
// These are the bounds of limited-range codes: 16 to 235 for luma and 16 to 240 for chroma.
constexpr float kLowY = 16, kHighY = 235, kLowC = 16, kHighC = 240;

struct Coefficients {
  float kr, kb;
};

Coefficients coefficientsOf(AVColorSpace matrix) {
  return matrix == AVCOL_SPC_BT470BG ? Coefficients{0.299f, 0.114f} : Coefficients{kKr, kKb};
}

inline float clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

struct Pixel {
  float r, g, b;
};

// Example for limited range: Y=235 with U=V=128 gives luma (235-16)/219 = 1 and no chroma, so the
// result is (1, 1, 1).
inline Pixel decoded(const ColourLook::Decode& d, float y, float u, float v) {
  const float luma = (y - d.y_offset) * d.y_scale;
  const float cu = (u - 128) * d.c_scale, cv = (v - 128) * d.c_scale;
  return {clamp01(luma + d.rv * cv), clamp01(luma + d.gu * cu + d.gv * cv), clamp01(luma + d.bu * cu)};
}

// brightness, contrast and saturate, each clamped; grayscale leaves the
// BT.709 luma (the filters weigh channels by it) and only drops the colour.
inline Pixel looked(const ColourLook::Steps& s, Pixel p) {
  // Brightness scales the value and caps it at 1 before contrast stretches it about 0.5. For
  // example, 0.5 with brightness 1.2 and contrast 1.5 becomes 0.6 and then 0.65.
  auto tone = [&](float x) { return clamp01((std::min(x * s.brightness, 1.0f) - 0.5f) * s.contrast + 0.5f); };
  const float r = tone(p.r), g = tone(p.g), b = tone(p.b);
  return {clamp01(s.saturate[0][0] * r + s.saturate[0][1] * g + s.saturate[0][2] * b),
          clamp01(s.saturate[1][0] * r + s.saturate[1][1] * g + s.saturate[1][2] * b),
          clamp01(s.saturate[2][0] * r + s.saturate[2][1] * g + s.saturate[2][2] * b)};
}

inline float lumaOf(Pixel p) { return kKr * p.r + kKg * p.g + kKb * p.b; }

// Adding 0.5 rounds the value on truncation, and the clamp keeps it in range. 235.7 is held at
// 235.5 and gives 235; 15.2 gives 16.
inline std::uint8_t code(float value, float low, float high) {
  return static_cast<std::uint8_t>(std::min(std::max(value + 0.5f, low), high + 0.5f));
}

KAVIO_VECTOR_CLONES
void lookLuma(ColourLook::Decode d, ColourLook::Steps s, const std::uint8_t* y, const std::uint8_t* u,
              const std::uint8_t* v, int count, std::uint8_t* out) {
  for (int i = 0; i < count; ++i) {
    // Full luma 1 gives 16 + 219 = 235, and 0 gives 16.
    out[i] = code(16 + 219 * lumaOf(looked(s, decoded(d, y[i], u[i], v[i]))), kLowY, kHighY);
  }
}

KAVIO_VECTOR_CLONES
void lookChroma(ColourLook::Decode d, ColourLook::Steps s, const std::uint8_t* y, const std::uint8_t* u,
                const std::uint8_t* v, int count, std::uint8_t* outU, std::uint8_t* outV) {
  for (int i = 0; i < count; ++i) {
    const Pixel p = looked(s, decoded(d, y[i], u[i], v[i]));
    const float luma = lumaOf(p);
    // Chroma is scaled so that the colour difference spans plus or minus 112. Pure blue has luma
    // 0.0722, so (1 - 0.0722) / 1.8556 = 0.5 and U = 128 + 112 = 240.
    outU[i] = code(128 + 224 * (p.b - luma) / (2 * (1 - kKb)), kLowC, kHighC);
    outV[i] = code(128 + 224 * (p.r - luma) / (2 * (1 - kKr)), kLowC, kHighC);
  }
}

}  // namespace

// This uses the same coding as the rows without any look: white (255, 255, 255) gives (235, 128,
// 128).
YuvCode yuvOf(Rgb colour) {
  const Pixel p{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f};
  const float luma = lumaOf(p);
  return {code(16 + 219 * luma, kLowY, kHighY), code(128 + 224 * (p.b - luma) / (2 * (1 - kKb)), kLowC, kHighC),
          code(128 + 224 * (p.r - luma) / (2 * (1 - kKr)), kLowC, kHighC)};
}

ColourLook::ColourLook(const Look& look, AVColorSpace source_matrix, bool source_full_range) {
  const Coefficients c = coefficientsOf(source_matrix);
  const float kg = 1 - c.kr - c.kb;
  // In full range, codes are divided by 255 with no offset. In limited range, luma is offset by 16
  // and scaled by 1/219, and chroma is scaled by 1/224. The remaining four entries are the matrix
  // terms; for BT.709, rv is 1.5748.
  decode_ = {source_full_range ? 1 / 255.0f : 1 / 219.0f,
             source_full_range ? 0.0f : 16.0f,
             source_full_range ? 1 / 255.0f : 1 / 224.0f,
             2 * (1 - c.kr),
             -2 * (1 - c.kb) * c.kb / kg,
             -2 * (1 - c.kr) * c.kr / kg,
             2 * (1 - c.kb)};
  // Percentages become factors, so 100 gives 1 for each step.
  const float s = static_cast<float>(look.saturation / 100);
  // The filter effects' saturate() matrix; grayscale(1) on top of it keeps
  // only the luma, which saturate(0) already leaves in every channel.
  const float saturate[3][3] = {{0.213f + 0.787f * s, 0.715f - 0.715f * s, 0.072f - 0.072f * s},
                                {0.213f - 0.213f * s, 0.715f + 0.285f * s, 0.072f - 0.072f * s},
                                {0.213f - 0.213f * s, 0.715f - 0.715f * s, 0.072f + 0.928f * s}};
  steps_.brightness = static_cast<float>(look.brightness / 100);
  steps_.contrast = static_cast<float>(look.contrast / 100);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) steps_.saturate[row][column] = saturate[row][column];
  grey_ = look.grayscale || look.saturation == 0;
  const bool neutral = look.brightness == 100 && look.contrast == 100 && look.saturation == 100 && !look.grayscale;
  // The codes are copied unchanged only when the look is neutral and the source is already coded
  // like the output: matrixOf's BT.709 and limited range.
  identity_ = neutral && source_matrix != AVCOL_SPC_BT470BG && !source_full_range;
}

void ColourLook::lumaRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int count,
                         std::uint8_t* out) const {
  lookLuma(decode_, steps_, y, u, v, count, out);
}

void ColourLook::chromaRow(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int count,
                           std::uint8_t* outU, std::uint8_t* outV) const {
  // With no colour left, every block is given the neutral chroma 128 and the per-pixel work is
  // skipped.
  if (grey_) {
    std::fill(outU, outU + count, 128);
    std::fill(outV, outV + count, 128);
    return;
  }
  lookChroma(decode_, steps_, y, u, v, count, outU, outV);
}

}  // namespace kavio::exporter
