#include "export/colour_look.h"

#include <algorithm>
#include <cmath>

namespace kavio::exporter {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

constexpr int kLowY = 16, kHighY = 235, kLowC = 16, kHighC = 240;
// Below this a cross term moves a code by less than a quarter step.
constexpr double kNegligible = 0.002;

struct Coefficients {
  double kr, kb;
};

Coefficients coefficientsOf(AVColorSpace matrix) {
  return matrix == AVCOL_SPC_BT470BG ? Coefficients{0.299, 0.114} : Coefficients{0.2126, 0.0722};
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix product{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      for (int k = 0; k < 3; ++k) product[row][column] += a[row][k] * b[k][column];
  return product;
}

Vector transform(const Matrix& m, const Vector& v) {
  Vector result{};
  for (int row = 0; row < 3; ++row) result[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
  return result;
}

// Normalised YUV (Y 0..1, U and V -0.5..0.5) to RGB 0..1.
Matrix yuvToRgb(Coefficients c) {
  const double kg = 1 - c.kr - c.kb;
  return {{{1, 0, 2 * (1 - c.kr)},
           {1, -2 * (1 - c.kb) * c.kb / kg, -2 * (1 - c.kr) * c.kr / kg},
           {1, 2 * (1 - c.kb), 0}}};
}

Matrix rgbToYuv(Coefficients c) {
  const double kg = 1 - c.kr - c.kb;
  return {{{c.kr, kg, c.kb},
           {-c.kr / (2 * (1 - c.kb)), -kg / (2 * (1 - c.kb)), 0.5},
           {0.5, -kg / (2 * (1 - c.kr)), -c.kb / (2 * (1 - c.kr))}}};
}

Matrix scaled(double factor) { return {{{factor, 0, 0}, {0, factor, 0}, {0, 0, factor}}}; }

// The filter effects' saturate() matrix.
Matrix saturate(double s) {
  return {{{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
           {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
           {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}}};
}

// The filter effects' grayscale(1) matrix.
Matrix grayscale() {
  const std::array<double, 3> luma{0.2126, 0.7152, 0.0722};
  return {{luma, luma, luma}};
}

int clampCode(double value, int low, int high) { return std::clamp(static_cast<int>(std::lround(value)), low, high); }

}  // namespace

YuvCode yuvOf(Rgb colour) {
  const Vector yuv = transform(rgbToYuv(coefficientsOf(AVCOL_SPC_BT709)), {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0});
  return {static_cast<std::uint8_t>(clampCode(16 + 219 * yuv[0], kLowY, kHighY)),
          static_cast<std::uint8_t>(clampCode(128 + 224 * yuv[1], kLowC, kHighC)),
          static_cast<std::uint8_t>(clampCode(128 + 224 * yuv[2], kLowC, kHighC))};
}

ColourLook::ColourLook(const Look& look, AVColorSpace source_matrix, bool source_full_range) {
  // Codes to normalised YUV, and back.
  const double yScale = source_full_range ? 255 : 219, yOffset = source_full_range ? 0 : 16;
  const double cScale = source_full_range ? 255 : 224;

  // RGB' = L * RGB + l0: brightness, then contrast, then saturate, then grayscale.
  const double b = look.brightness / 100, c = look.contrast / 100, s = look.saturation / 100;
  Matrix colour = multiply(saturate(s), scaled(c * b));
  Vector offset = transform(saturate(s), {0.5 * (1 - c), 0.5 * (1 - c), 0.5 * (1 - c)});
  if (look.grayscale) {
    colour = multiply(grayscale(), colour);
    offset = transform(grayscale(), offset);
  }
  const Matrix toOutput = rgbToYuv(coefficientsOf(AVCOL_SPC_BT709));
  const Matrix normalised = multiply(toOutput, multiply(colour, yuvToRgb(coefficientsOf(source_matrix))));
  const Vector normalisedOffset = transform(toOutput, offset);

  // In codes: out = 219|224 * (normalised * ((in - inOffset) / scales)) + outOffsets.
  const std::array<double, 3> inScale{yScale, cScale, cScale};
  const std::array<double, 3> outScale{219, 224, 224};
  const std::array<double, 3> inOffset{yOffset, 128, 128};
  const std::array<double, 3> outOffset{16, 128, 128};
  Matrix codes{};
  Vector bias{};
  for (int row = 0; row < 3; ++row) {
    bias[row] = outOffset[row] + outScale[row] * normalisedOffset[row];
    for (int column = 0; column < 3; ++column) {
      codes[row][column] = outScale[row] * normalised[row][column] / inScale[column];
      bias[row] -= codes[row][column] * inOffset[column];
    }
  }
  identity_ = true;
  separable_ = true;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      matrix_[row][column] = static_cast<int>(std::lround(codes[row][column] * (1 << kShift)));
      const double expected = row == column ? 1 : 0;
      if (std::abs(codes[row][column] - expected) > kNegligible) identity_ = false;
      if (row != column && std::abs(codes[row][column]) > kNegligible) separable_ = false;
    }
    bias_[row] = static_cast<int>(std::lround(bias[row] * (1 << kShift)));
    if (std::abs(bias[row]) > 0.25) identity_ = false;
  }
  for (int code = 0; code < 256; ++code) {
    lut_y_[code] = static_cast<std::uint8_t>(clampCode(codes[0][0] * code + bias[0] + (codes[0][1] + codes[0][2]) * 128, kLowY, kHighY));
    lut_u_[code] = static_cast<std::uint8_t>(clampCode(codes[1][1] * code + bias[1] + (codes[1][0] * 126 + codes[1][2] * 128), kLowC, kHighC));
    lut_v_[code] = static_cast<std::uint8_t>(clampCode(codes[2][2] * code + bias[2] + (codes[2][0] * 126 + codes[2][1] * 128), kLowC, kHighC));
  }
}

std::uint8_t ColourLook::mapY(int y, int u, int v) const {
  const int value = (matrix_[0][0] * y + matrix_[0][1] * u + matrix_[0][2] * v + bias_[0] + (1 << (kShift - 1))) >> kShift;
  return static_cast<std::uint8_t>(std::clamp(value, kLowY, kHighY));
}

void ColourLook::mapChroma(int averageY, int u, int v, std::uint8_t& outU, std::uint8_t& outV) const {
  const int round = 1 << (kShift - 1);
  const int mappedU = (matrix_[1][0] * averageY + matrix_[1][1] * u + matrix_[1][2] * v + bias_[1] + round) >> kShift;
  const int mappedV = (matrix_[2][0] * averageY + matrix_[2][1] * u + matrix_[2][2] * v + bias_[2] + round) >> kShift;
  outU = static_cast<std::uint8_t>(std::clamp(mappedU, kLowC, kHighC));
  outV = static_cast<std::uint8_t>(std::clamp(mappedV, kLowC, kHighC));
}

}  // namespace kavio::exporter
